/*
 * Gathers the client's asset names, layout files, addresses and fixed settings so that other code
 * refers to them by constant. The constexpr values are complete here, while the extern ones are
 * only declared and take their values from a single definition in a source file. Nothing checks
 * that a named asset exists, so a renamed file or frame shows up only when it is loaded. Values
 * are joined by plain concatenation, which makes every underscore, dot and slash in them
 * significant.
 */
#pragma once
// The asset names and fixed values of the client. A picture value is a frame name without ".png"
// (the sprite helpers add it); a value ending in "_", or a name ending in _PREFIX or _PRE, is
// completed by the caller with a number or key.
#include <string>
#include <vector>

#include "base/Color.h"

namespace Constants {
// ASS_BG_
constexpr const char* ASS_BG_LOGIN = "bg_login";
constexpr const char* ASS_BG_LOBBY = "bg_lobby";
constexpr const char* ASS_BG_POKER = "bg_poker";
// The underscore is already in the value: adding 2 gives "bg_table_2", and the sprite helper then
// makes it "bg_table_2.png".
constexpr const char* ASS_BG_TABLE_PRE = "bg_table_";
constexpr const char* ASS_BG_TOPUP = "bg_payment";
constexpr const char* ASS_BG_POKER_JACKPOT = "bg_poker_jackpot";
constexpr const char* ASS_BG_ROOM_LIST = "bg_roomlist";
constexpr const char* ASS_BG_SLOT = "bg_slot";
// The value shares no word with the constant's name, so search for both when replacing this
// picture.
constexpr const char* ASS_BG_TILE = "ico_bg_bottom";
// ASS_ICO_BG_HELP below holds the same frame name; renaming the frame means changing both.
constexpr const char* ASS_BG_HELP = "ico_bg_help";
constexpr const char* ASS_BG_EMO = "ico_bg_emo";
constexpr const char* ASS_BG_MSGBOX = "ico_bg_msgbox";
constexpr const char* ASS_BG_LOADING = "ico_bg_loading";
constexpr const char* ASS_BG_POT = "ico_bg_pot";
constexpr const char* ASS_BG_TF = "ico_bg_tf";
constexpr const char* ASS_BG_BET = "ico_bg_bet";
constexpr const char* ASS_BG_RESULT = "ico_bg_result";
constexpr const char* ASS_BG_TABLE_CENTER = "ico_bg_table_center";
constexpr const char* ASS_BG_TABLE_CENTER_BELOW = "ico_bg_table_center_below";
constexpr const char* ASS_BG_TABLE_CENTER_LOGO = "ico_bg_table_center_logo";
constexpr const char* ASS_BG_MINI_LIST = "ico_bg_mini_list";
constexpr const char* ASS_BG_SWITCH_BT = "ico_bg_switch_bt";
constexpr const char* ASS_BG_NOTIF = "ico_bg_notif";
constexpr const char* ASS_BG_GIFT = "ico_bg_gift";
constexpr const char* ASS_BG_GLOW = "ico_bg_glow";
constexpr const char* ASS_BG_PARAGRAPH = "ico_bg_paragraph";
constexpr const char* ASS_BG_CHAT_PANNEL = "ico_bg_chat";
constexpr const char* ASS_BG_TEXT_CHAT = "ico_bg_textchat";

// ASS_BT_
constexpr const char* ASS_BT_SWITCH_BT = "bt_switch_bt";
constexpr const char* ASS_BT_HELP = "bt_help";
constexpr const char* ASS_BT_CHECK_HK = "bt_check_hk";
constexpr const char* ASS_BT_CALL_HK = "bt_call_hk";
constexpr const char* ASS_BT_EMO = "bt_emo";
constexpr const char* ASS_BT_CHAT = "bt_chat";
constexpr const char* ASS_BT_FRIEND = "bt_friend";
constexpr const char* ASS_BT_MSG = "bt_msg";
constexpr const char* ASS_BT_REVEAL_CARD = "bt_revealcard";
constexpr const char* ASS_BT_RRECT = "bt_rrect";
constexpr const char* ASS_BT_SETTING = "bt_setting";
constexpr const char* ASS_BT_CONFIRM = "bt_confirm";
constexpr const char* ASS_BT_BET_12POT = "bt_bet_12pot";
constexpr const char* ASS_BT_BET_2XPOT = "bt_bet_2xpot";
constexpr const char* ASS_BT_BET_ALLIN = "bt_bet_allin";
constexpr const char* ASS_BT_BET_POT = "bt_bet_pot";
constexpr const char* ASS_BT_OUT_LOBBY = "bt_out_lobby";
constexpr const char* ASS_BT_OUT_STAND = "bt_out_stand";
constexpr const char* ASS_BT_OUT_ROOMLIST = "bt_out_roomlist";
constexpr const char* ASS_BT_OUT_ROOMLIST_B = "bt_out_roomlist_b";
// The same frame as ASS_BT_LOBBY_BACK on the next line, so new art for one changes the other as
// well.
constexpr const char* ASS_BT_EXIT = "bt_lobby_back";
constexpr const char* ASS_BT_LOBBY_BACK = "bt_lobby_back";
constexpr const char* ASS_BT_LOBBY_ENTER_ROOM = "bt_lobby_enter_room";
constexpr const char* ASS_BT_LOBBY_REFRESH = "bt_lobby_refresh";
constexpr const char* ASS_BT_LOBBY_QPLAY = "bt_lobby_qplay";
constexpr const char* ASS_BT_BLANK_GREEN = "bt_blank_green";
constexpr const char* ASS_BT_BLANK_YELLOW = "bt_blank_yellow";
constexpr const char* ASS_BT_TOPUP_BLANK = "bt_topup_blank";
// There is no underscore before the completing part: adding 5 gives "btChip5", not "btChip_5".
constexpr const char* ASS_BT_CHIP_PREFIX = "btChip";
constexpr const char* ASS_BT_FB_RELOGIN = "bt_fb_relogin";
constexpr const char* ASS_BT_SLOT_AUTO = "bt_slot_auto";
constexpr const char* ASS_BT_SLOT_LEFT = "bt_slot_left";
constexpr const char* ASS_BT_SLOT_PAY = "bt_slot_pay";
constexpr const char* ASS_BT_SLOT_STOP = "bt_slot_stop";
constexpr const char* ASS_BT_SEND = "bt_send";
constexpr const char* ASS_BT_MAIL = "bt_mail";
constexpr const char* ASS_BT_LOGOUT = "bt_logout";
constexpr const char* ASS_BT_FANPAGE = "bt_like_fanpage";
constexpr const char* ASS_BT_CHARGE = "bt_charge_core";
constexpr const char* ASS_BT_BLANK_BOTTOM_BAR = "bt_bottom_bar";
// The active state is a separate frame rather than a tint of the one above, so both have to be in
// the atlas.
constexpr const char* ASS_BT_BLANK_BOTTOM_BAR_ACTIVE = "bt_bottom_bar_alt";
constexpr const char* ASS_BT_PLAY = "bt_play_friend";

// ASS_ICO_
constexpr const char* ASS_ICO_METEOR1 = "ico_meteor1";
constexpr const char* ASS_ICO_METEOR2 = "ico_meteor2";
constexpr const char* ASS_ICO_GAME_HOLDER = "ico_game_holder";
constexpr const char* ASS_ICO_TAB_BG = "ico_tab_bg";
constexpr const char* ASS_ICO_TAB_SELECTOR = "ico_tab_selector";
constexpr const char* ASS_ICO_GIFT_CHIP = "ico_gift_chip";  // + 0..4: the daily gift's chips, no denomination
// Although named as an icon, its value starts with "bt_" and pairs with ASS_BT_CHARGE,
// "bt_charge_core".
constexpr const char* ASS_ICO_CHARGE_EFF = "bt_charge_effect";
constexpr const char* ASS_ICO_ROOM_OWNER = "ico_roomOwner";
constexpr const char* ASS_ICO_BUYIN_SLIDER = "ico_buyin_slider";
constexpr const char* ASS_ICO_LOADING = "ico_loading";
constexpr const char* ASS_ICO_COIN_BIG = "ico_coin_big";
constexpr const char* ASS_ICO_AVATAR = "ico_avatar";
constexpr const char* ASS_ICO_CARD = "ico_card";
constexpr const char* ASS_ICO_CARDMINI = "ico_cardmini";
constexpr const char* ASS_ICO_BG_HELP = "ico_bg_help";
constexpr const char* ASS_ICO_CARD_BACK = "ico_card_back";
constexpr const char* ASS_ICO_CARD_BACK_GOLDEN = "ico_card_back_golden";
constexpr const char* ASS_ICO_CARDMINI_BACK = "ico_cardmini_back";
constexpr const char* ASS_ICO_CARDMINI_BACK_GOLDEN = "ico_cardmini_back_golden";
constexpr const char* ASS_ICO_TURN = "ico_turn";
constexpr const char* ASS_ICO_BB = "ico_bb";
constexpr const char* ASS_ICO_SB = "ico_sb";
constexpr const char* ASS_ICO_DEALER = "ico_dealer";
constexpr const char* ASS_ICO_RAISE_BG = "ico_raise_bg";
constexpr const char* ASS_ICO_RAISE_FILL = "ico_raise_fill";
constexpr const char* ASS_ICO_RAISE_SLIDER = "ico_raise_slider";
constexpr const char* ASS_ICO_LOGO = "ico_logo";
constexpr const char* ASS_ICO_GAME_LOGO = "ico_game_logo";
constexpr const char* ASS_ICO_CHIP = "ico_chip_card";
// This and the timer name below end in an underscore and are not frames by themselves; adding 1
// gives "ico_wineff_1".
constexpr const char* ASS_ICO_WINEFF = "ico_wineff_";
constexpr const char* ASS_ICO_TIMER = "ico_timer_";
constexpr const char* ASS_ICO_NUM = "ico_num";
constexpr const char* ASS_ICO_BIGNUM = "ico_bignum";
constexpr const char* ASS_ICO_BIGPOINT = "ico_bigpoint";
constexpr const char* ASS_ICO_BIGS = "ico_bigs";
constexpr const char* ASS_ICO_LOBBY_ROOM_LIGHT = "ico_lobby_room_light";
constexpr const char* ASS_ICO_LOBBY_SEPERATOR = "ico_lobby_seperator";
constexpr const char* ASS_ICO_LOBBY_TITLE_BAR = "ico_lobby_title_bar";
constexpr const char* ASS_ICO_EMO = "ico_emo";
constexpr const char* ASS_ICO_JACKPOT_LIGHT = "ico_jackpot_light";
// Completed with a number and no separator: adding 1 gives "ico_daily_gift1", the very frame that
// ASS_ICO_CHIP_SUPPORT names on the next line. Replacing that picture therefore affects both uses.
constexpr const char* ASS_ICO_DAILY_GIFT_PREFIX = "ico_daily_gift";
constexpr const char* ASS_ICO_CHIP_SUPPORT = "ico_daily_gift1";
constexpr const char* ASS_ICO_DOT = "ico_dot";
constexpr const char* ASS_ICO_DOT_ONLINE = "ico_dot_online";
constexpr const char* ASS_ICO_ARROW = "ico_arrow";
constexpr const char* ASS_ICO_COIN_STACK = "ico_coin_stack";
constexpr const char* ASS_ICO_COIN_STACK_MASK = "ico_coin_stack_mask";
constexpr const char* ASS_ICO_FREECHIP = "ico_freechip";
constexpr const char* ASS_ICO_BUYIN_METER = "ico_buyin_meter";
// The lookup uses the string and not the constant's name, so the double t has to match the frame
// in the atlas exactly.
constexpr const char* ASS_ICO_BET_METER = "ico_bet_metter";
constexpr const char* ASS_ICO_SLOT_AUTO = "ico_slot_auto";
// The three line constants below, the horizontal one and the two slashes, begin with this same
// text but are complete names. A search for frames by this prefix would find them too.
constexpr const char* ASS_ICO_SLOT_LINE_PREFIX = "ico_slot_line";
constexpr const char* ASS_ICO_SLOT_TYPE_PREFIX = "ico_slot_type";
constexpr const char* ASS_ICO_SLOT_LINE_HORIZONTAL = "ico_slot_line_horizontal";
constexpr const char* ASS_ICO_SLOT_LINE_SLASH_0 = "ico_slot_line_slash_0";
constexpr const char* ASS_ICO_SLOT_LINE_SLASH_1 = "ico_slot_line_slash_1";
// Written without the "ico_" start that most of its neighbours have; code must not build or filter
// icon names on that assumption.
constexpr const char* ASS_ICO_HORIZON_LINE = "horizontalLine";
constexpr const char* ASS_ICO_STAR = "ico_star";
constexpr const char* ASS_ICO_SMOKE = "ico_smoke";
constexpr const char* ASS_ICO_SQUARE = "ico_square";
constexpr const char* ASS_ICO_MAIL = "icoMail";
constexpr const char* ASS_ICO_PHONE = "icoPhone";
constexpr const char* ASS_ICO_PROGRESSBAR_NONE = "ico_progressbar_none";
constexpr const char* ASS_ICO_PROGRESSBAR_FULL = "ico_progressbar_full";
constexpr const char* ASS_ICO_TEXT_BUBBLE = "ico_text_bubble";
constexpr const char* ASS_ICO_SYSMAIL_READ = "ico_sysmail_read";
constexpr const char* ASS_ICO_SYSMAIL_UNREAD = "ico_sysmail_unread";
constexpr const char* ASS_ICO_CHBOX_SELECTED = "ico_checkbox_selected";
constexpr const char* ASS_ICO_CHBOX_UNSELECTED = "ico_checkbox_unselected";
// The caller adds a language key: "en" would give "ico_lang_en". Adding a language therefore needs
// a matching frame as well as its texts.
constexpr const char* ASS_ICO_LANG_PREFIX = "ico_lang_";

// ASS_SND_
constexpr const char* ASS_SND_BET = "bet.mp3";
// Sound values carry their extension, unlike the picture names above, so nothing may be added to
// them.
constexpr const char* ASS_SND_CLICK = "click.mp3";
constexpr const char* ASS_SND_EMOTICON = "emoticon.mp3";
constexpr const char* ASS_SND_JACKPOT = "jackpot.mp3";
constexpr const char* ASS_SND_JOINLEFTROOM = "joinleftroom.mp3";
constexpr const char* ASS_SND_MYTURN = "myturn.mp3";
constexpr const char* ASS_SND_POT = "pot.mp3";
constexpr const char* ASS_SND_PREJACKPOT = "prejackpot.mp3";
// The capital C matters: asset names are case-sensitive on Android, even where a desktop file
// system would accept "revealcard.mp3". The same holds for "jackpotWon.mp3" below.
constexpr const char* ASS_SND_REVEAL_CARD = "revealCard.mp3";
constexpr const char* ASS_SND_WIN = "win.mp3";
constexpr const char* ASS_SND_TIMEOUT = "timeout.mp3";
constexpr const char* ASS_SND_CHECK = "check.mp3";
constexpr const char* ASS_SND_FOLD = "fold.mp3";
constexpr const char* ASS_SND_ALLIN = "allin.mp3";
constexpr const char* ASS_SND_DEALCARD = "dealcard.mp3";
// A different file from ASS_SND_JACKPOT, "jackpot.mp3"; the two constants are easy to mix up.
constexpr const char* ASS_SND_JACKPOTWON = "jackpotWon.mp3";
constexpr const char* ASS_SND_BRAVO = "bravo.mp3";
constexpr const char* ASS_SND_SLOT_CHANGE_LINES = "changelines.mp3";
constexpr const char* ASS_SND_SLOT_SPIN = "spin.mp3";
constexpr const char* ASS_SND_SLOT_SPINNING = "spinning.mp3";
constexpr const char* ASS_SND_SLOT_STOP_SPINNING = "stopspinning.mp3";
constexpr const char* ASS_SND_SLOT_BIG_WIN = "slotbigwin.mp3";
constexpr const char* ASS_SND_FIREWORK = "firework1.mp3";
constexpr const char* ASS_SND_FIREWORK_ALT = "firework2.mp3";
constexpr const char* ASS_SND_SMOKE = "smoke.mp3";

// ASS_FONT_
constexpr const char* ASS_FONT_BIG = "myriadBig.fnt";
// A .fnt file describes the glyphs and names its own page image, so the two have to be shipped and
// renamed together.
constexpr const char* ASS_FONT_NORMAL = "myriadNormal.fnt";
constexpr const char* ASS_FONT_HUGE = "myriadHuge.fnt";
constexpr const char* ASS_FONT_SLOT = "slotfont.fnt";
constexpr const char* ASS_FONT_EFFECT = "fntEffect.fnt";

// ASS_PARTICLE_
constexpr const char* ASS_PARTICLE_SLOT_WIN = "slotBigWinEff.plist";
// These are particle descriptions and also end in ".plist", the extension that ASS_SUFFIX_DATA
// gives to atlas data; the extension alone does not tell which kind a file is.
constexpr const char* ASS_PARTICLE_SLOT_HIGHLIGHT = "slotMinorWinEffect.plist";
constexpr const char* ASS_PARTICLE_CARDGAME_FIREWORK = "fireworkEff.plist";
constexpr const char* ASS_PARTICLE_CARDGAME_SIT = "sitEff.plist";
constexpr const char* ASS_PARTICLE_CARDGAME_STAND = "standEff.plist";
constexpr const char* ASS_PARTICLE_CARDGAME_SMOKE = "smokeEff.plist";

// ASS_EX_
constexpr const char* ASS_EX_EFF_JACKPOT = "eff_jackpot";
// Most names in this group use hyphens where the other groups use underscores; they have to be
// copied as they stand.
constexpr const char* ASS_EX_EFF_JACKPOT_BORDER = "jackpot-border";
constexpr const char* ASS_EX_JACKPOT_RESULT_BACK = "jackpot-result-back";
constexpr const char* ASS_EX_JACKPOT_RESULT_BACKLIGHT = "jackpot-result-backlight";
constexpr const char* ASS_EX_JACKPOT_RESULT_BOX = "jackpot-result-box";
constexpr const char* ASS_EX_JACKPOT_RESULT_TITLE = "jackpot-result-title";

// ASS_TEX_
constexpr const char* ASS_TEX_GUI = "gui";
// Base names without an extension, to be completed with one of the suffixes below: "base" and
// ".plist" give "base.plist", the frame data, while "base" and ".pvr.ccz" give the texture.
constexpr const char* ASS_TEX_BASE = "base";
constexpr const char* ASS_TEX_CARDGAME = "cardgame";
constexpr const char* ASS_TEX_TABLE = "table";
constexpr const char* ASS_TEX_EMO = "emo";
constexpr const char* ASS_TEX_SLOT = "slot";

// ASS_SUFFIX_
constexpr const char* ASS_SUFFIX_DATA = ".plist";
// The dot belongs to each suffix, so it is joined straight to a base name; adding another dot
// would give "gui..png".
constexpr const char* ASS_SUFFIX_IMAGE = ".png";
constexpr const char* ASS_SUFFIX_IMAGE_JPG = ".jpg";
// Two extensions in one: a PVR texture inside a compressed CCZ container. Cutting a file name at
// its last dot leaves "gui.pvr" and not "gui", so strip the whole suffix.
constexpr const char* ASS_SUFFIX_TEXATL = ".pvr.ccz";

// The atlases a content check compares.
extern const std::vector<std::string> ASS_CHECK_LIST;

// STR_
constexpr const char* STR_TOPUP_PREFIX = "playType";
constexpr const char* STR_AVA = "ava";
constexpr const char* STR_CONTENT_PROGRESS = "content.cfg";

// UI_: layout files of our layout format (base name + ".json", in Resources/ui/)
constexpr const char* UI_LOGIN = "loginUI.json";
// Layout values already include ".json" and can be given to BaseGUI::loadGUI as they are, since it
// passes the name on unchanged. A file that cannot be loaded leaves that panel empty and writes a
// log line.
constexpr const char* UI_L_BOTTOM = "lobbyBottomUI.json";
constexpr const char* UI_L_TOP = "lobbyTopUI.json";
constexpr const char* UI_L_GAMELIST = "lobbyGameListLatest.json";
constexpr const char* UI_G_ROOMLIST = "roomUI.json";
// A table game's seats and its action bar are separate layouts, here "pokerChair.json" and
// "pokerBar.json", so a change to one does not reach the other.
constexpr const char* UI_G_POKER = "pokerChair.json";
constexpr const char* UI_G_SLOT = "slot.json";
constexpr const char* UI_G_POKER_BAR = "pokerBar.json";
constexpr const char* UI_G_POKERHK = "pokerHKChair.json";
constexpr const char* UI_G_POKERHK_BAR = "pokerHKBar.json";
constexpr const char* UI_G_TALA = "talaChair.json";
constexpr const char* UI_G_TALA_BAR = "talaBar.json";
constexpr const char* UI_G_TLDL = "tldlChair.json";
// A second seat layout beside "tldlChair.json", while a single bar layout is listed for both;
// widgets that code finds by name must be kept in step across the two files.
constexpr const char* UI_G_TLDL_SOLO = "tldlChairSolo.json";
constexpr const char* UI_G_TLDL_BAR = "tldlBar.json";
constexpr const char* UI_G_BINH_BAR = "binhBar.json";
constexpr const char* UI_G_BINH_CHAIR = "binhChair.json";

// CONST_: fixed values
constexpr float CONST_SCALE_DLG = 0.9f;  // the scale of most dialogs
// The poker action bar's button colours by state.
extern const eng::Color3B CONST_COLOR_BT_RED;
// A namespace-level const is private to its source file by default; extern makes all users share
// the one definition.
extern const eng::Color3B CONST_COLOR_BT_GREEN;
extern const eng::Color3B CONST_COLOR_BT_YELLOW;
// The languages of "localization.plist"; the first is the default.
extern const std::vector<std::string> CONST_LIST_LANGUAGES;
// The mark travels inside the message text, so the code that writes it and the code that
// recognises it must agree on these three characters.
constexpr const char* CONST_CHAT_EMO = "~!#";  // marks a chat message as an emoticon

// Addresses. Hosts and ports are build settings (see CMakeLists.txt); the paths are fixed.
extern const std::string CONST_URL_FBAVA;  // "@id", "@w", "@h" are filled in by the caller
// These strings are objects defined in a source file. The order in which source files initialise
// such objects is not fixed, so do not read them from another file's static initialiser.
extern const std::string CONST_URL_SERVER_WEB;
extern const std::string CONST_URL_SERVER_WEB_FOREIGN;
extern const std::string CONST_URL_SERVER_REVIEW;
// #scale and #file are placeholders, while the @ and the x stay in the path: scale 2 and file
// "gui" give "ios/@2x/gui.zip". iOS and Android have separate trees because their texture formats
// differ.
constexpr const char* CONST_URL_CONTENT_PVRTC = "ios/@#scalex/#file.zip";
constexpr const char* CONST_URL_CONTENT_RGB = "android/@#scalex/#file.zip";
// Like the two paths above, this has no leading slash, so the separator must come from the base
// address or from the code that joins them.
constexpr const char* CONST_URL_VERCONTENT = "verNew.json";
extern const std::string CONST_URL_IP;
extern const std::string CONST_URL_VER_REVIEW;
// A printf format, so order and types are fixed: an int first, then a C string, for which a
// std::string needs c_str(). Encoding comes first because a raw & or + in the value would change
// the meaning of the query.
extern const std::string CONST_URL_CARD_SERVICE;  // card_type %d, serialAndPin %s (encoded by the caller)
// The remote-log endpoint with its access token; empty unless the build provides one.
extern const std::string CONST_URL_LOG;
constexpr const char* CONST_URL_SYSTEM_MESSAGES = "system_messages.json";

// The address test: netmasks by prefix length 0..32, and the country's IPv4 blocks.
extern const char* const CONST_CIDR[33];
// The netmask table has 33 entries because 0 and 32 both count; index 24 is the mask
// 255.255.255.0. This count sizes the block table in the same way. With a definition of that size,
// extra entries do not compile, but too few leave null pointers at the end, so change the list and
// the count together.
constexpr int kIpRangeCount = 327;
// The blocks are text, so an entry has to be parsed before an address can be compared with it. An
// address lies in a block when both give the same network under the block's mask.
extern const char* const CONST_IP_RANGE[kIpRangeCount];

// Build settings that are not addresses of their own.
extern const std::string kRetiredContentHosts;  // ","-separated, rewritten to the content host
extern const std::string kSocialAppId;          // the social network's id of this application
// Four 32-bit parts form one 128-bit key. Their order is part of the key: the same numbers in
// other positions do not decrypt the textures.
extern const uint32_t kTextureKeyParts[4];      // the packaged textures' decryption key

}  // namespace Constants
