/*
 * Turns the error from reading a zip member into the user's text: a cause chosen by the kind of
 * error, followed by `what`. The NotZip cause also depends on what ForeignFileKind makes of
 * `path`.
 */
#include "update/update_texts.h"

namespace pomaret::update_text {

std::string ArchiveFailure(ZipError error, const std::string& path, const std::string& what) {
  switch (error) {
    case ZipError::NotZip:
      return NotZipText(ForeignFileKind(path)) + what;
    case ZipError::NoMember:
      return kNoMember + what;
    case ZipError::TooLarge:
      return kTooLarge + what;
    case ZipError::NoLibrary:
      return kNoZipLibrary + what;
    case ZipError::CannotOpen:
      return kCannotOpenArchive + what;
    case ZipError::Damaged:
    // Damaged, None and any value the switch does not name all reach the damaged text below, so
    // every error yields some text.
    case ZipError::None:
      break;
  }
  return kDamaged + what;
}

}  // namespace pomaret::update_text
