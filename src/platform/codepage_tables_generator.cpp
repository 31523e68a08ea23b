// Writes the code page 932 conversion tables to stdout as C++ source, by asking iconv's "CP932"
// (Microsoft's mapping) about every byte, every two-byte sequence and every Unicode code point
// once. Run by the build; the programs then convert without iconv, so no gconv module is looked
// up, loaded and set up in every short run. Fails when iconv answers something the tables cannot
// hold, so that a changed iconv breaks the build instead of changing the conversion.
// `decode` writes the tables from code page 932, `encode` those to it: the second part is read
// by every file that spells a message, converted while it compiles, so it comes alone.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNone = 0xFFFF;  // neither a character nor a code page 932 code

[[noreturn]] void Fail(const char* what, unsigned value) {
  std::fprintf(stderr, "codepage_tables_generator: %s (0x%X)\n", what, value);
  std::exit(1);
}

enum class Answer { kConverted, kIncomplete, kInvalid };

// One conversion from a fresh state; `out` receives what iconv wrote.
Answer Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buf[32];
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = buf;
  std::size_t dstLeft = sizeof buf;
  const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  const int err = errno;
  out.assign(buf, static_cast<std::size_t>(dst - buf));
  if (r != static_cast<std::size_t>(-1) && srcLeft == 0) {
    // Flush, for a converter that holds back output until the end.
    dst = buf;
    dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    return Answer::kConverted;
  }
  return err == EINVAL ? Answer::kIncomplete : Answer::kInvalid;
}

iconv_t Open(const char* to, const char* from) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv lacks CP932", 0);
  return cd;
}

// The one code point of a UTF-32LE answer; kNone when it is not exactly one code point in the
// Basic Multilingual Plane.
unsigned OneBmpCodePoint(const std::string& utf32) {
  if (utf32.size() != 4) return kNone;
  const auto byte = [&](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(utf32[i]));
  };
  const unsigned cp = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  return cp < 0xFFFF ? cp : kNone;
}

std::string Utf32(unsigned cp) {
  return {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
          static_cast<char>(cp >> 16 & 0xFF), static_cast<char>(cp >> 24)};
}

// A code point's UTF-8 bytes, first byte lowest, with their count in the top byte: a character
// is put in one store. 0 for kNone.
unsigned PackedUtf8(unsigned cp) {
  if (cp == kNone) return 0;
  if (cp < 0x80) return 1u << 24 | cp;
  if (cp < 0x800) return 2u << 24 | (0x80 | (cp & 0x3F)) << 8 | (0xC0 | cp >> 6);
  return 3u << 24 | (0x80 | (cp & 0x3F)) << 16 | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0xE0 | cp >> 12);
}

std::vector<unsigned> Packed(std::vector<unsigned> codePoints) {
  for (unsigned& cp : codePoints) cp = PackedUtf8(cp);
  return codePoints;
}

void PrintValues(const std::vector<unsigned>& values) {
  std::printf("{");
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::printf("%s0x%X,", i % 16 ? "" : "\n   ", values[i]);
  }
  std::printf("\n}");
}

void PrintArray(const char* decl, const std::vector<unsigned>& values) {
  std::printf("%s = ", decl);
  PrintValues(values);
  std::printf(";\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc == 2 ? argv[1] : "";
  if (part != "decode" && part != "encode") {
    std::fprintf(stderr, "usage: codepage_tables_generator decode|encode\n");
    return 2;
  }
  const iconv_t decode = Open("UTF-32LE", "CP932");
  const iconv_t encode = Open("CP932", "UTF-32LE");
  std::string out;

  // Bytes: a character alone, the start of a two-byte character, or invalid.
  std::vector<unsigned> single(256, kNone), leads;
  std::vector<unsigned> leadIndex(256, 0xFF);
  for (unsigned b = 0; b < 256; ++b) {
    switch (Convert(decode, std::string(1, static_cast<char>(b)), out)) {
      case Answer::kConverted:
        single[b] = OneBmpCodePoint(out);
        if (single[b] == kNone) Fail("byte converts to other than one BMP code point", b);
        break;
      case Answer::kIncomplete:
        leadIndex[b] = static_cast<unsigned>(leads.size());
        leads.push_back(b);
        break;
      case Answer::kInvalid:
        break;
    }
  }

  // Two-byte characters, by lead byte and trail byte.
  std::vector<unsigned> pair(leads.size() * 256, kNone);
  for (std::size_t l = 0; l < leads.size(); ++l) {
    for (unsigned t = 0; t < 256; ++t) {
      const std::string in{static_cast<char>(leads[l]), static_cast<char>(t)};
      if (Convert(decode, in, out) != Answer::kConverted) continue;
      pair[l * 256 + t] = OneBmpCodePoint(out);
      if (pair[l * 256 + t] == kNone) Fail("pair converts to other than one BMP code point", t);
    }
  }

  // Unicode to code page 932: the Basic Multilingual Plane in blocks of 256 code points, equal
  // blocks stored once; above it, the few code points that convert, listed.
  std::vector<std::vector<unsigned>> blocks;
  std::vector<unsigned> blockOf(256);
  std::map<std::vector<unsigned>, unsigned> seen;
  std::vector<std::pair<unsigned, std::string>> astral;
  for (unsigned hi = 0; hi < 0x1100; ++hi) {
    std::vector<unsigned> block(256, kNone);
    for (unsigned lo = 0; lo < 256; ++lo) {
      const unsigned cp = hi << 8 | lo;
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // not characters; UTF-8 cannot carry them
      if (Convert(encode, Utf32(cp), out) != Answer::kConverted) continue;
      if (hi >= 0x100) {
        if (out.size() > 2) Fail("code point converts to more than two bytes", cp);
        astral.emplace_back(cp, out);
        continue;
      }
      if (out.empty() || out.size() > 2) Fail("code point converts to other than 1 or 2 bytes", cp);
      // The conversion sizes its output by its input: no character may grow.
      if (cp < 0x80 && out.size() > 1) Fail("ASCII converts to two bytes", cp);
      block[lo] = out.size() == 1 ? static_cast<unsigned char>(out[0])
                                  : static_cast<unsigned char>(out[0]) << 8 |
                                        static_cast<unsigned char>(out[1]);
      if (block[lo] == kNone) Fail("code point converts to the code kept for none", cp);
    }
    if (hi >= 0x100) continue;
    const auto [it, added] = seen.emplace(block, static_cast<unsigned>(blocks.size()));
    if (added) blocks.push_back(block);
    blockOf[hi] = it->second;
  }
  if (blocks.size() > 255) Fail("too many distinct blocks", static_cast<unsigned>(blocks.size()));

  std::printf("// Generated at build time from iconv's CP932 by codepage_tables_generator.\n");
  std::printf("namespace pomaret::cp932_tables {\n");
  if (part == "decode") {
    PrintArray(
        "// UTF-8 of each byte alone, packed (bytes from the lowest, their count in the top\n"
        "// byte); 0 for lead and invalid bytes.\n"
        "constexpr unsigned kSingleUtf8[256]",
        Packed(single));
    PrintArray(
        "// Row of each lead byte in kPair; 0xFF for other bytes.\n"
        "constexpr unsigned char kLeadRow[256]",
        leadIndex);
    std::printf("// UTF-8 of each two-byte character by row and trail byte, packed; 0: none.\n");
    std::printf("constexpr unsigned kPairUtf8[%zu][256] = {\n", leads.size());
    for (std::size_t l = 0; l < leads.size(); ++l) {
      PrintValues(
          Packed(std::vector<unsigned>(pair.begin() + static_cast<std::ptrdiff_t>(l * 256),
                                       pair.begin() + static_cast<std::ptrdiff_t>(l * 256 + 256))));
      std::printf(",\n");
    }
    std::printf("};\n");
  } else {
    std::printf("inline constexpr char16_t kNone = 0x%X;\n", kNone);
    PrintArray(
        "// Block of kCode for each high byte of a code point below U+10000.\n"
        "inline constexpr unsigned char kBlockOf[256]",
        blockOf);
    std::printf(
        "// Code page 932 code (one byte below 0x100) by low byte; kNone when it lacks it.\n");
    std::printf("inline constexpr char16_t kCode[%zu][256] = {\n", blocks.size());
    for (const auto& block : blocks) {
      PrintValues(block);
      std::printf(",\n");
    }
    std::printf("};\n");
    std::printf(
        "struct AstralCode {\n  char32_t codePoint;\n  unsigned char length;\n"
        "  char bytes[2];\n};\n");
    std::printf(
        "// Code points above U+FFFF that convert, in order (to nothing: iconv drops tags).\n");
    std::printf("inline constexpr AstralCode kAstral[] = {\n");
    for (const auto& [cp, bytes] : astral) {
      std::printf("    {0x%X, %zu, {", cp, bytes.size());
      for (const char c : bytes) std::printf("'\\x%02X', ", static_cast<unsigned char>(c));
      std::printf("}},\n");
    }
    if (astral.empty()) std::printf("    {0x110000, 0, {}},\n");
    std::printf("};\n");
  }
  std::printf("}  // namespace pomaret::cp932_tables\n");
  iconv_close(decode);
  iconv_close(encode);
  return std::ferror(stdout) ? 1 : 0;
}
