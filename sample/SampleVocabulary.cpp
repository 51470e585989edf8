// The classification vocabulary's values and the division and brand groups.

#include "sample/SampleVocabulary.h"

// Fixes the texts that library items carry in their metadata, and builds the brand groups and the
// garment list from them by name. The constants are initialized from top to bottom, so a list may
// use only values defined above it. That order holds within one source file: a global initializer
// elsewhere must not read them, as they may not be constructed yet. Changing a text here leaves
// items already stored under the old text unmatched.
const QString ITEM_ID_PATTERN = QStringLiteral("PATTERN");
const QString ITEM_ID_TRIM = QStringLiteral("TRIM");
const QString ITEM_ID_FABRIC = QStringLiteral("FABRIC");
const QString ITEM_ID_PROJECT = QStringLiteral("PROJECT");
const QString ITEM_ID_AVATAR = QStringLiteral("AVATAR");
const QString ITEM_ID_GARMENT = QStringLiteral("GARMENT");
const QString ITEM_ID_TOPSTITCH = QStringLiteral("TOPSTITCH");
const QString ITEM_ID_BUTTONHEAD = QStringLiteral("BUTTONHEAD");
const QString ITEM_ID_BUTTONHOLE = QStringLiteral("BUTTONHOLE");
// A filter passes a value that contains its text, so IDs must not contain one another. None of
// these do: "ZIPPER_PULLER" selects pullers alone, while the bare "ZIPPER_" would take all four
// zipper parts.
const QString ITEM_ID_ZIPPER_PULLER = QStringLiteral("ZIPPER_PULLER");
const QString ITEM_ID_ZIPPER_SLIDER = QStringLiteral("ZIPPER_SLIDER");
const QString ITEM_ID_ZIPPER_TOP_STOPPER = QStringLiteral("ZIPPER_TOP_STOPPER");
const QString ITEM_ID_ZIPPER_BOTTOM_STOPPER = QStringLiteral("ZIPPER_BOTTOM_STOPPER");
// The stored text ends in "1234", which the constant's name does not show, so compare with the
// constant and not with a retyped "MY_MODEL".
const QString ITEM_ID_MY_MODEL = QStringLiteral("MY_MODEL1234");
const QString ITEM_ID_MY_TEST1 = QStringLiteral("MY_TEST1");

// META_DATA_KEY_1_SERVICE_DIVISION has this same text. There it is the key of a metadata entry,
// here it is one possible value, so a change to one must not be carried over to the other by
// search and replace.
const QString SD_ZEV = QStringLiteral("ZEV Service Division");
const QString SD_NQ = QStringLiteral("NQ Service Division");
// Unlike the other named divisions, this text lacks "Service Division", so a filter on those words
// passes over its items.
const QString SD_VYX = QStringLiteral("VYX Platform");
const QString SD_FITTING = QStringLiteral("Fitting Service Division");
const QString SD_OVERSEAS = QStringLiteral("Overseas Service Division");
// Has no entry in DIVISION_BRAND_GROUPS, so looking up brands by this value finds no group.
const QString SD_ALL = QStringLiteral("All");

// Equal in text to SD_ALL, PT_ALL and SEASON_ALL, so a comparison cannot tell which list a value
// came from. It opens each of the five brand groups; joining the groups therefore yields it five
// times unless repeats are dropped.
const QString BR_ALL = QStringLiteral("All");
const QString BR_ZEV_BASIC = QStringLiteral("ZEV Basic");
const QString BR_ZEV_LUXURY = QStringLiteral("ZEV Luxury");
// Case keeps this apart from the next brand: "Mens" is found in "ZEV Mens" but not in "ZEV
// Womens", where the m is small.
const QString BR_ZEV_MENS = QStringLiteral("ZEV Mens");
const QString BR_ZEV_WOMENS = QStringLiteral("ZEV Womens");
const QString BR_ZEV_KIDS_BOYS = QStringLiteral("ZEV Kids Boys");
const QString BR_ZEV_KIDS_GIRLS = QStringLiteral("ZEV Kids Girls");
const QString BR_ZEV_SPORTS = QStringLiteral("ZEV Sports");
const QString BR_NQ_GAME = QStringLiteral("NQ Game");
const QString BR_NQ_ANIMATION = QStringLiteral("NQ Animation");
const QString BR_NQ_TV_SHOW = QStringLiteral("NQ TV Show");
const QString BR_NQ_MOVIEW = QStringLiteral("NQ Movie");
const QString BR_NQ_CG_STUDIO = QStringLiteral("NQ CG Studio");
// The two WARDEX brands are grouped under SD_VYX. Their texts do not name that division, so the
// link exists only in DIVISION_BRAND_GROUPS.
const QString BR_WARDEX_WEB = QStringLiteral("WARDEX Web");
const QString BR_WARDEX_MOBILE = QStringLiteral("WARDEX Mobile");
const QString BR_ONLINE = QStringLiteral("Onlien Fitting");
const QString BR_Z_MIRROR = QStringLiteral("Z Mirror");
// The capitals are part of the value: a filter on "Casuals" does not match it.
const QString BR_OVERSEAS_CASUALS = QStringLiteral("Overseas CASUALS");
const QString BR_OVERSEAS_3D = QStringLiteral("Overseas 3D");

// Defined after the divisions and brands in this file, so they are made before the groups.
const QVector<DivisionBrands> DIVISION_BRAND_GROUPS = {
    {SD_ZEV,
     {BR_ALL, BR_ZEV_BASIC, BR_ZEV_LUXURY, BR_ZEV_MENS, BR_ZEV_WOMENS, BR_ZEV_KIDS_BOYS, BR_ZEV_KIDS_GIRLS,
      BR_ZEV_SPORTS}},
    {SD_NQ, {BR_ALL, BR_NQ_GAME, BR_NQ_ANIMATION, BR_NQ_TV_SHOW, BR_NQ_MOVIEW, BR_NQ_CG_STUDIO}},
    {SD_VYX, {BR_ALL, BR_WARDEX_WEB, BR_WARDEX_MOBILE}},
    {SD_FITTING, {BR_ALL, BR_ONLINE, BR_Z_MIRROR}},
    {SD_OVERSEAS, {BR_ALL, BR_OVERSEAS_CASUALS, BR_OVERSEAS_3D}},
};

const QString PT_BERMUDA = QStringLiteral("Bermuda");
const QString PT_BLAZER = QStringLiteral("Blazer");
const QString PT_BLOUSE = QStringLiteral("Blouse");
// Contained in "Boxer Short", so filtering by this value also brings up items of the next type.
// Filtering by "Boxer Short" does not bring up plain "Boxer".
const QString PT_BOXER = QStringLiteral("Boxer");
const QString PT_BOXER_SHORT = QStringLiteral("Boxer Short");
const QString PT_CAMISOLES = QStringLiteral("Camisoles");
const QString PT_CAPRIS = QStringLiteral("Capris");
const QString PT_CAPS = QStringLiteral("Caps");
const QString PT_CARGO = QStringLiteral("Cargo");
const QString PT_CIRCULAR_KNIT_DRESS = QStringLiteral("Circular Knit Dress");
const QString PT_CIRCULAR_KNIT_TOP = QStringLiteral("Circular Knit Top");
const QString PT_DENIMS = QStringLiteral("Denims");
// The plural keeps this from matching "Circular Knit Dress" or "Flat Knit Dress", whereas a filter
// on "Dress" would take all three.
const QString PT_DRESSES = QStringLiteral("Dresses");
const QString PT_FULL_SLEEVE_SHIRTS = QStringLiteral("Full Sleeve Shirts");
const QString PT_FLAT_KNIT_DRESS = QStringLiteral("Flat Knit Dress");
const QString PT_FLAT_KNIT_TOP = QStringLiteral("Flat Knit Top");
const QString PT_HALF_SLEEVE_SHIRTS = QStringLiteral("Half Sleeve Shirts");
// Does not match "Nehru Jacket", which lacks the final s.
const QString PT_JACKETS = QStringLiteral("Jackets");
const QString PT_JEANS = QStringLiteral("Jeans");
const QString PT_JODHPURI = QStringLiteral("Jodhpuri");
const QString PT_JOGGERS = QStringLiteral("Joggers");
const QString PT_JUMPSUITS = QStringLiteral("Jumpsuits");
const QString PT_KNIT_BOTTOM = QStringLiteral("Knit Bottom");
const QString PT_KURTA = QStringLiteral("Kurta");
const QString PT_LEGGINS = QStringLiteral("Leggings");
const QString PT_NEHRU_JACKET = QStringLiteral("Nehru Jacket");
const QString PT_PANTS = QStringLiteral("Pants");
const QString PT_PLEATED_TROUSERS = QStringLiteral("Pleated Trousers");
const QString PT_PYJAMA = QStringLiteral("Pyjama");
// The broadest filter among the garments: it also passes the full and half sleeve shirts,
// PT_VM_MY_FIT_SHIRTS and the six "T-Shirts" types. "Sweatshirt" stays out because its s is small.
const QString PT_SHIRT = QStringLiteral("Shirt");
const QString PT_SHORTS = QStringLiteral("Shorts");
const QString PT_SKIRT = QStringLiteral("Skirt");
const QString PT_SUITS = QStringLiteral("Suits");
const QString PT_SWEATER = QStringLiteral("Sweater");
const QString PT_SWEAT_SHIRT = QStringLiteral("Sweatshirt");
// Contained in "3Pc Suit 2T", so this filter takes both, while the longer text takes only its own
// items.
const QString PT_SUIT_2T = QStringLiteral("Suit 2T");
const QString PT_3PC_SUIT_2T = QStringLiteral("3Pc Suit 2T");
const QString PT_TANK_TOP = QStringLiteral("Tank Top");
// Also matches "Tank Top", the type before it.
const QString PT_TANK = QStringLiteral("Tank");
const QString PT_TRACK_PANT = QStringLiteral("Track Pant");
// Also matches "Pleated Trousers".
const QString PT_TROUSERS = QStringLiteral("Trousers");
const QString PT_T_SHIRTS_CREW_NECK = QStringLiteral("T-Shirts Crew Neck");
const QString PT_T_SHIRTS_POLO = QStringLiteral("T-Shirts Polo");
const QString PT_T_SHIRTS_V_NECK = QStringLiteral("T-Shirts V Neck");
const QString PT_T_SHIRTS_WITH_POCKET = QStringLiteral("T-Shirts with Pocket");
const QString PT_T_SHIRTS_WITH_SHORT = QStringLiteral("T-Shirts with Short");
const QString PT_T_SHIRTS_WITH_JOGGER = QStringLiteral("T-Shirts with Jogger");
const QString PT_TUNICS = QStringLiteral("Tunics");
const QString PT_VM_MY_FIT_SHIRTS = QStringLiteral("VW My Fit Shirts");
const QString PT_WAIST_COAT = QStringLiteral("Waist Coat");
const QString PT_BODY_SUIT = QStringLiteral("Body Suit");
const QString PT_ROMPER = QStringLiteral("Romper");
// The fabric finishes are left out of GARMENT_PRODUCT_TYPES. A new finish belongs here and not in
// that list; a new garment type needs both a constant above and an entry in the list, since
// nothing derives one from the other.
const QString PT_FABRIC_MATTE = QStringLiteral("Fabric Matte");
const QString PT_FABRIC_SHINY = QStringLiteral("Fabric Shiny");
const QString PT_FABRIC_SILK_SATIN = QStringLiteral("Fabric Silk/Satin");
const QString PT_FABRIC_VELVET = QStringLiteral("Fabric Velvet");
const QString PT_ALL = QStringLiteral("All");

// Defined after the product types in this file, so they are made before the list.
const QStringList GARMENT_PRODUCT_TYPES = {PT_BERMUDA,
                                           PT_BLAZER,
                                           PT_BLOUSE,
                                           PT_BOXER,
                                           PT_BOXER_SHORT,
                                           PT_CAMISOLES,
                                           PT_CAPRIS,
                                           PT_CAPS,
                                           PT_CARGO,
                                           PT_CIRCULAR_KNIT_DRESS,
                                           PT_CIRCULAR_KNIT_TOP,
                                           PT_DENIMS,
                                           PT_DRESSES,
                                           PT_FULL_SLEEVE_SHIRTS,
                                           PT_FLAT_KNIT_DRESS,
                                           PT_FLAT_KNIT_TOP,
                                           PT_HALF_SLEEVE_SHIRTS,
                                           PT_JACKETS,
                                           PT_JEANS,
                                           PT_JODHPURI,
                                           PT_JOGGERS,
                                           PT_JUMPSUITS,
                                           PT_KNIT_BOTTOM,
                                           PT_KURTA,
                                           PT_LEGGINS,
                                           PT_NEHRU_JACKET,
                                           PT_PANTS,
                                           PT_PLEATED_TROUSERS,
                                           PT_PYJAMA,
                                           PT_SHIRT,
                                           PT_SHORTS,
                                           PT_SKIRT,
                                           PT_SUITS,
                                           PT_SWEATER,
                                           PT_SWEAT_SHIRT,
                                           PT_SUIT_2T,
                                           PT_3PC_SUIT_2T,
                                           PT_TANK_TOP,
                                           PT_TANK,
                                           PT_TRACK_PANT,
                                           PT_TROUSERS,
                                           PT_T_SHIRTS_CREW_NECK,
                                           PT_T_SHIRTS_POLO,
                                           PT_T_SHIRTS_V_NECK,
                                           PT_T_SHIRTS_WITH_POCKET,
                                           PT_T_SHIRTS_WITH_SHORT,
                                           PT_T_SHIRTS_WITH_JOGGER,
                                           PT_TUNICS,
                                           PT_VM_MY_FIT_SHIRTS,
                                           PT_WAIST_COAT,
                                           PT_BODY_SUIT,
                                           PT_ROMPER};

// Starts with a small letter, unlike the other seasons, and must be matched that way:
// "Institutional" finds nothing under this value.
const QString SEASON_INSTITUTIONAL = QStringLiteral("institutional");
const QString SEASON_PEM_CORE = QStringLiteral("PEM-Core");
// Shares "Core" with "PEM-Core", so a filter on that word alone takes both. The slash is ordinary
// text and does not separate two values.
const QString SEASON_REGULAR_SEASON_CORE = QStringLiteral("Regular/Season Core");
// The year is needed to pick one season: "AutumnWinter" matches both 19 and 20, and "20" matches
// both SpringSummer 20 and AutumnWinter 20.
const QString SEASON_AUTUMN_WINTER_19 = QStringLiteral("AutumnWinter 19");
const QString SEASON_SPRING_SUMMER_20 = QStringLiteral("SpringSummer 20");
const QString SEASON_AUTUMN_WINTER_20 = QStringLiteral("AutumnWinter 20");
const QString SEASON_ALL = QStringLiteral("All");
