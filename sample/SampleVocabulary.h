#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Item-type IDs and the classification vocabulary of library items. Each value is
// computed once, when the library is loaded. "All" in every list imposes no restriction
// on a search; any other value selects items whose metadata contains it (case matters).

// Item-type IDs: the values stored under META_DATA_KEY_0_DATA_TYPE and the host's folder IDs.
extern const QString ITEM_ID_PATTERN;
extern const QString ITEM_ID_TRIM;
extern const QString ITEM_ID_FABRIC;
extern const QString ITEM_ID_PROJECT;
extern const QString ITEM_ID_AVATAR;
extern const QString ITEM_ID_GARMENT;
extern const QString ITEM_ID_TOPSTITCH;
extern const QString ITEM_ID_BUTTONHEAD;
extern const QString ITEM_ID_BUTTONHOLE;
extern const QString ITEM_ID_ZIPPER_PULLER;
extern const QString ITEM_ID_ZIPPER_SLIDER;
extern const QString ITEM_ID_ZIPPER_TOP_STOPPER;
extern const QString ITEM_ID_ZIPPER_BOTTOM_STOPPER;
extern const QString ITEM_ID_MY_MODEL;
extern const QString ITEM_ID_MY_TEST1;

// Service divisions, stored under META_DATA_KEY_1_SERVICE_DIVISION.
extern const QString SD_ZEV;
extern const QString SD_NQ;
extern const QString SD_VYX;
extern const QString SD_FITTING;
extern const QString SD_OVERSEAS;
extern const QString SD_ALL;

// Brands, stored under META_DATA_KEY_2_BRAND.
extern const QString BR_ALL;
extern const QString BR_ZEV_BASIC;
extern const QString BR_ZEV_LUXURY;
extern const QString BR_ZEV_MENS;
extern const QString BR_ZEV_WOMENS;
extern const QString BR_ZEV_KIDS_BOYS;
extern const QString BR_ZEV_KIDS_GIRLS;
extern const QString BR_ZEV_SPORTS;
extern const QString BR_NQ_GAME;
extern const QString BR_NQ_ANIMATION;
extern const QString BR_NQ_TV_SHOW;
extern const QString BR_NQ_MOVIEW;
extern const QString BR_NQ_CG_STUDIO;
extern const QString BR_WARDEX_WEB;
extern const QString BR_WARDEX_MOBILE;
extern const QString BR_ONLINE;
extern const QString BR_Z_MIRROR;
extern const QString BR_OVERSEAS_CASUALS;
extern const QString BR_OVERSEAS_3D;

// The brands of one service division, BR_ALL first.
struct DivisionBrands
{
    QString division;
    QStringList brands;
};

// Each division's brands, division by division in the order ZEV, NQ, VYX, Fitting, Overseas.
extern const QVector<DivisionBrands> DIVISION_BRAND_GROUPS;

// Product types, stored under META_DATA_KEY_3_PRODUCT_TYPE: 52 garment types, then four
// fabric finishes, then "All". Lists built from them keep this order.
extern const QString PT_BERMUDA;
extern const QString PT_BLAZER;
extern const QString PT_BLOUSE;
extern const QString PT_BOXER;
extern const QString PT_BOXER_SHORT;
extern const QString PT_CAMISOLES;
extern const QString PT_CAPRIS;
extern const QString PT_CAPS;
extern const QString PT_CARGO;
extern const QString PT_CIRCULAR_KNIT_DRESS;
extern const QString PT_CIRCULAR_KNIT_TOP;
extern const QString PT_DENIMS;
extern const QString PT_DRESSES;
extern const QString PT_FULL_SLEEVE_SHIRTS;
extern const QString PT_FLAT_KNIT_DRESS;
extern const QString PT_FLAT_KNIT_TOP;
extern const QString PT_HALF_SLEEVE_SHIRTS;
extern const QString PT_JACKETS;
extern const QString PT_JEANS;
extern const QString PT_JODHPURI;
extern const QString PT_JOGGERS;
extern const QString PT_JUMPSUITS;
extern const QString PT_KNIT_BOTTOM;
extern const QString PT_KURTA;
extern const QString PT_LEGGINS;
extern const QString PT_NEHRU_JACKET;
extern const QString PT_PANTS;
extern const QString PT_PLEATED_TROUSERS;
extern const QString PT_PYJAMA;
extern const QString PT_SHIRT;
extern const QString PT_SHORTS;
extern const QString PT_SKIRT;
extern const QString PT_SUITS;
extern const QString PT_SWEATER;
extern const QString PT_SWEAT_SHIRT;
extern const QString PT_SUIT_2T;
extern const QString PT_3PC_SUIT_2T;
extern const QString PT_TANK_TOP;
extern const QString PT_TANK;
extern const QString PT_TRACK_PANT;
extern const QString PT_TROUSERS;
extern const QString PT_T_SHIRTS_CREW_NECK;
extern const QString PT_T_SHIRTS_POLO;
extern const QString PT_T_SHIRTS_V_NECK;
extern const QString PT_T_SHIRTS_WITH_POCKET;
extern const QString PT_T_SHIRTS_WITH_SHORT;
extern const QString PT_T_SHIRTS_WITH_JOGGER;
extern const QString PT_TUNICS;
extern const QString PT_VM_MY_FIT_SHIRTS;
extern const QString PT_WAIST_COAT;
extern const QString PT_BODY_SUIT;
extern const QString PT_ROMPER;
extern const QString PT_FABRIC_MATTE;
extern const QString PT_FABRIC_SHINY;
extern const QString PT_FABRIC_SILK_SATIN;
extern const QString PT_FABRIC_VELVET;
extern const QString PT_ALL;

// The 52 garment types, PT_BERMUDA to PT_ROMPER in declaration order: every product type
// but the four fabric finishes and "All".
extern const QStringList GARMENT_PRODUCT_TYPES;

// Seasons created, stored under META_DATA_KEY_4_SEASON_CREATED.
extern const QString SEASON_INSTITUTIONAL;
extern const QString SEASON_PEM_CORE;
extern const QString SEASON_REGULAR_SEASON_CORE;
extern const QString SEASON_AUTUMN_WINTER_19;
extern const QString SEASON_SPRING_SUMMER_20;
extern const QString SEASON_AUTUMN_WINTER_20;
extern const QString SEASON_ALL;
