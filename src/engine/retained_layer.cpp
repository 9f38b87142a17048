/*
 * Keeps the constructor and destructor out of the header, because destroying the unique_ptr member
 * needs the complete Texture type.
 */
#include "engine/retained_layer.h"

#include "engine/texture.h"

namespace hx::engine {

RetainedLayer::RetainedLayer() = default;
RetainedLayer::~RetainedLayer() = default;

}  // namespace hx::engine
