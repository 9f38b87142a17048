#pragma once
// Enumerations whose integer values are stored in records and save files: never renumber.
// The main enumeration is one numbering across all its groups; rules compare some values by order.

namespace hx {

enum : int {
    SUMMER = 0,
    WINTER = 1,
    TERRAIN_HOMESTEAD = 2,
    TERRAIN_GRASSLAND = 3,
    TERRAIN_WOODLAND = 4,
    TERRAIN_HIGHLAND = 5,
    TERRAIN_SEA = 6,
    TERRAIN_GLACIER = 7,
    TERRAIN_BOG = 8,
    QUALITY_NORMAL = 9,
    QUALITY_HIGH = 10,
    STATE_UNEXPLORED = 11,  // "explored" means any state above this one
    STATE_BUILDABLE = 12,
    STATE_BUILDING = 13,
    STATE_UNIQUE = 14,
    STATUS_EXPLORING = 15,
    STATUS_BUILDING = 16,
    STATUS_RAZING = 17,
    STATUS_BURNING = 18,
    STATUS_UPGRADING = 19,
    EVENT_RANDOM = 20,
    EVENT_EXPLORATION = 21,
    FX_CURRENCY_CHANGE = 22,
    FX_ADD_ARTIFACT = 23,
    FX_UPDATE_GLOBAL = 24,
    FX_UPDATE_LOCAL = 25,
    FX_UPDATE_REQUIRED = 26,
    FX_DESTROY_RANDOM_BUILDINGS = 27,
    // 28 to 31 are unused but hold their places so that later values keep their numbers.
    CLAN_LOCKED = 28,
    CLAN_AVAILABLE = 29,
    CLAN_SETTLED = 30,
    CLAN_FAILED = 31,
    PAGE_NONE = 32,
    PAGE_NEXT = 33,
    PAGE_BACK = 34,
    FX_TYPE_SAGA = 35,
    FX_TYPE_SETTLEMENT = 36,
    FX_TYPE_POSITIVE = 37,
    FX_TYPE_NEGATIVE = 38,
};

enum : int {
    TUTORIAL_SAGA = 0,
    TUTORIAL_SAGA_REGION,
    TUTORIAL_SAGA_LANDMARK,
    TUTORIAL_HEART,
    TUTORIAL_TIME,
    TUTORIAL_GAIN,
    TUTORIAL_HOMESTEAD,
    TUTORIAL_UPGRADE,
    TUTORIAL_CONSTRUCTION,
    TUTORIAL_CONSTRUCTION_MENU,
    TUTORIAL_CONSTRUCTION_ACTION,
    TUTORIAL_EXPLORATION,
    TUTORIAL_EXPLORATION_ACTION,
    TUTORIAL_EXPLORATION_UNIQUE,
    TUTORIAL_PAUSE,                  // 14
    TUTORIAL_EXPLORATION_FINISHED,   // 15
    TUTORIAL_WINTER,
    TUTORIAL_WORKERS,
    TUTORIAL_WINTER_REMINDER,
    TUTORIAL_WINTER_ROLL,            // 19
    TUTORIAL_UPGRADE_COMPLETE,       // 20
    TUTORIAL_MASTERY_PAGE,           // 21
    TUTORIAL_MASTERIES,              // 22
    TUTORIAL_STEP_COUNT,
};

enum : int {
    GAME_TYPE_SAGA = 0,
    GAME_TYPE_SINGLE = 1,
    GAME_TYPE_DAILY = 2,
    GAME_TYPE_GAUNTLET = 3,
};

enum : int {
    GAME_ABANDONED = -1,
    GAME_LOST = 0,
    GAME_WON = 1,
};

// A tile's `unique`: above UNIQUE_NONE is a landmark or curiosity; anything but UNIQUE_NONE is a
// unique tile of some kind (event tiles included); 0 and up is a curiosity index.
enum : int {
    UNIQUE_EVENT = -3,
    UNIQUE_NONE = -2,
    UNIQUE_LANDMARK = -1,
};

enum : int {
    TAG_PRODUCTION = 0,
    TAG_UTILITY = 1,
    TAG_SACRED = 2,
    TAG_FIREPROOF = 3,
    TAG_SACRED_SITE = 4,
};

enum : int {
    QUEST_UPGRADE = 0,
    QUEST_HOUSES,
    QUEST_PRODUCTION,
    QUEST_UNIQUES,
    QUEST_ALL_PRODUCTION,
    QUEST_GOTHI,
    QUEST_EXCESS,
    QUEST_SEA,
    QUEST_FISHERMAN,
    QUEST_WOODCUTTER,
    QUEST_HUNTER,
    QUEST_PEAT_FARM,
    QUEST_PASTURE,
    QUEST_COUNT,
};

}  // namespace hx
