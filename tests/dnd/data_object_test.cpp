/*
 * Checks the text data object through its COM methods: which FORMATETC requests it accepts, the
 * global-memory copy that GetData hands over, the calls it refuses, how long its format enumerator
 * lives, how an exception from RenderData is turned into an error code, and how
 * GetTextFromDataObject reads the text back. Objects are held by ComPtr or counted by hand with
 * AddRef and Release, so the counts that Release returns show who still holds a reference.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dnd/data_types.h"
#include "platform/global_memory.h"

namespace pomaret {
namespace {

// A request passes only with CF_TEXT, DVASPECT_CONTENT and a tymed mask that includes
// TYMED_HGLOBAL; a mask of TYMED_ISTREAM alone is refused.
TEST(TextDataObject, QueryGetDataMatchesFormatAspectAndOneSharedStorageKind) {
  ComPtr<TTextDataObject> text(new TTextDataObject("abc"));
  struct Case {
    FORMATETC format;
    HRESULT expected;
  } cases[] = {
      {kTextFormat, S_OK},
      {{CF_TEXT, nullptr, DVASPECT_CONTENT, 7, TYMED_HGLOBAL | TYMED_ISTREAM},
       S_OK},  // lindex ignored
      {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_FORMATETC},
      {{CF_TEXT, nullptr, 4, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},            // thumbnail aspect
      {{13, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},  // Unicode text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text->QueryGetData(&c.format), c.expected)
        << c.format.tymed << " " << c.format.cfFormat;
    // The medium starts with a non-null handle so that a failing GetData can be seen to null it
    // before it returns.
    STGMEDIUM medium{TYMED_HGLOBAL, reinterpret_cast<HGLOBAL>(1), nullptr};
    const HRESULT got = text->GetData(&c.format, &medium);
    if (c.expected != S_OK) {
      EXPECT_EQ(got, DV_E_FORMATETC);
      EXPECT_EQ(medium.hGlobal, nullptr) << "the medium is cleared first";
    }
    ReleaseStgMedium(&medium);
  }
}

TEST(TextDataObject, GetDataHandsOverANulTerminatedCopy) {
  ComPtr<TTextDataObject> text(new TTextDataObject("\x93\x8C\x8B\x9E"));  // 東京
  STGMEDIUM medium{};
  ASSERT_EQ(text->GetData(&kTextFormat, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  // Five bytes: the four text bytes plus the terminating NUL that the copy adds.
  ASSERT_EQ(GlobalSize(medium.hGlobal), 5u);
  EXPECT_EQ(std::memcmp(GlobalLock(medium.hGlobal), "\x93\x8C\x8B\x9E", 5), 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);

  EXPECT_EQ(text->GetDataHere(&kTextFormat, &medium), E_NOTIMPL);
  EXPECT_EQ(text->SetData(&kTextFormat, &medium, false), E_NOTIMPL);
  FORMATETC canonical{};
  EXPECT_EQ(text->GetCanonicalFormatEtc(&kTextFormat, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(canonical.cfFormat, CF_TEXT);
  IEnumSTATDATA* advise = reinterpret_cast<IEnumSTATDATA*>(1);
  EXPECT_EQ(text->EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(advise, nullptr);

  // The five-byte copy is over a limit of 2, so the allocation fails and GetData reports
  // STG_E_MEDIUMFULL; the limit is set back to 0 before the test ends.
  SetGlobalAllocLimitForTesting(2);
  EXPECT_EQ(text->GetData(&kTextFormat, &medium), STG_E_MEDIUMFULL);
  SetGlobalAllocLimitForTesting(0);
}

TEST(TextDataObject, EnumeratorWalksTheFormatsAndOutlivesItsObject) {
  auto* object = new TTextDataObject("x");
  object->AddRef();
  IEnumFORMATETC* e = reinterpret_cast<IEnumFORMATETC*>(1);
  EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
  EXPECT_EQ(e, nullptr);
  ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  // The enumerator keeps its own format list, so it stays usable after this last Release frees the
  // object.
  EXPECT_EQ(object->Release(), 0u) << "the enumerator holds the list, not the object";

  FORMATETC got[5];
  std::uint32_t fetched = 9;
  // Only one format exists, so asking for five gives S_FALSE with one fetched, and the next call
  // fetches none.
  EXPECT_EQ(e->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT);
  EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Skip(1), S_FALSE);
  e->Reset();
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(e->Release(), 0u);
  // The original was reset before Clone and released after it, so this shows the clone starts at
  // the first format and does not need its original.
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK) << "the clone starts where its original stood";
  EXPECT_EQ(clone->Release(), 0u);
}

class FailingDataObject final : public TDataObject {
 public:
  FailingDataObject() : TDataObject(&kTextFormat, 1) {}
  HRESULT RenderData(const FORMATETC*, STGMEDIUM*, bool) override {
    throw std::runtime_error("boom");
  }
};

TEST(TextDataObject, NoExceptionLeavesGetData) {
  ComPtr<FailingDataObject> object(new FailingDataObject);
  STGMEDIUM medium{};
  EXPECT_EQ(object->GetData(&kTextFormat, &medium), E_UNEXPECTED);
  // The text object answers E_NOTIMPL here, but this object answers E_UNEXPECTED, so the exception
  // is caught on this path as well.
  EXPECT_EQ(object->GetDataHere(&kTextFormat, &medium), E_UNEXPECTED);
}

TEST(GetTextFromDataObject, ReadsToTheFirstNulAndLeavesTextWithoutOne) {
  std::string text = "before";
  // The explicit length keeps the embedded NUL, so the object holds five bytes and the reader
  // stops after "ab".
  ComPtr<TTextDataObject> withNul(new TTextDataObject(std::string("ab\0cd", 5)));
  GetTextFromDataObject(withNul.get(), text);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(withNul->RefCount(), 1u) << "the reader's own reference is given back";

  text = "kept";
  ComPtr<FailingDataObject> failing(new FailingDataObject);
  // A failing object, and then a null one, leave the previous text untouched.
  GetTextFromDataObject(failing.get(), text);
  EXPECT_EQ(text, "kept");
  GetTextFromDataObject(nullptr, text);
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace pomaret
