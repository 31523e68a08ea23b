// Every value of the settings key: its name as stored, and what it holds when the first start
// writes it or when it is absent. Whoever reads or writes a value takes its name from here.
#pragma once

#include <array>

namespace pomaret::setting {

// The folder of the index files and of the published data; the builder records it, the readers
// open the set there.
inline constexpr const char* kCurrentDir = "CurrentDir";

// The window's outer size and place. Absent or damaged, the design size and the window system's
// place stay in force.
inline constexpr const char* kFormWidth = "FormWidth";
inline constexpr const char* kFormHeight = "FormHeight";
inline constexpr const char* kFormLeft = "FormLeft";
inline constexpr const char* kFormTop = "FormTop";

// Minimise after a copy; off at the first start.
inline constexpr const char* kSaisyoka = "Saisyoka";
inline constexpr const char* kSaisyokaFirstStart = "0";

// The area fields' texts; empty at the first start.
inline constexpr const char* kTodoufuken = "Todoufuken";
inline constexpr const char* kSichoson = "Sichoson";

// The six copy reservation items, in the order they are read and written. The first start
// reserves no copy: NoCopy alone is "1".
inline constexpr const char* kJyusyCopy = "JyusyCopy";
inline constexpr const char* kYubinBangoCopy = "YubinBangoCopy";
inline constexpr const char* kAllCopy = "AllCopy";
inline constexpr const char* kKigouCopy = "KigouCopy";
inline constexpr const char* kKigouJyusyoCopy = "KigouJyusyoCopy";
inline constexpr const char* kNoCopy = "NoCopy";
inline constexpr std::array<const char*, 6> kReservationNames = {
    kJyusyCopy, kYubinBangoCopy, kAllCopy, kKigouCopy, kKigouJyusyoCopy, kNoCopy};

// Notes left out of the addresses handed on: on unless stored as "0". Absent until the user turns
// it off, so that the key of a user who never touches it holds the values it always held.
inline constexpr const char* kChukiNozoku = "ChukiNozoku";

// Where the update downloads from: Japan Post's published archives unless a value names a mirror.
inline constexpr const char* kKenAllUrl = "KenAllUrl";
inline constexpr const char* kJigyosyoUrl = "JigyosyoUrl";
inline constexpr const char* kKenAllUrlDefault =
    "https://www.post.japanpost.jp/zipcode/dl/kogaki/zip/ken_all.zip";
inline constexpr const char* kJigyosyoUrlDefault =
    "https://www.post.japanpost.jp/zipcode/dl/jigyosyo/zip/jigyosyo.zip";

// How a stored mark reads: only exactly "0" is off; any other text, also none, is on.
inline constexpr const char* kMarkOn = "1";
inline constexpr const char* kMarkOff = "0";

}  // namespace pomaret::setting
