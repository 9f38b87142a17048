// The bench's scripted player, built into the driver tests so the scenarios play the same way the
// benchmark does.
#include "../../bench/bot.cpp"
