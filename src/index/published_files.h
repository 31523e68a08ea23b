// The two files Japan Post publishes, each with every name the program gives it: in the folder,
// as an archive and its member, where the update downloads it from, and the update's temporaries.
// One row a file, so that the folder input, the carried archives, the update and its recovery
// all read the same names. Both are published in Shift_JIS and read as code page 932
// (builder/input_encoding.h refuses anything else).
#pragma once

#include "settings/settings_values.h"

namespace pomaret {

struct PublishedFile {
  const char* csv;         // the CSV file in the folder, and the member of its archive
  const char* archive;     // the archive, in the folder, carried by the program, or downloaded
  const char* urlSetting;  // the settings value naming a mirror to download it from
  const char* urlDefault;  // Japan Post's own address
  // What an update writes in the folder under the build lock before its commit: the downloaded
  // archive and the CSV file unpacked from it. The commit marker names the unpacked one with the
  // set's files; any of them that a killed update left is removed by the next run.
  const char* download;
  const char* staged;
};

// The town areas: a build needs it.
inline constexpr PublishedFile kKenAllFile{"ken_all.csv",           "ken_all.zip",
                                           setting::kKenAllUrl,     setting::kKenAllUrlDefault,
                                           ".ken_all.zip.download", ".ken_all.csv.new"};
// The offices: a build without it registers the town areas only.
inline constexpr PublishedFile kJigyosyoFile{"jigyosyo.csv",           "jigyosyo.zip",
                                             setting::kJigyosyoUrl,    setting::kJigyosyoUrlDefault,
                                             ".jigyosyo.zip.download", ".jigyosyo.csv.new"};

inline constexpr const PublishedFile* kPublishedFiles[] = {&kKenAllFile, &kJigyosyoFile};

}  // namespace pomaret
