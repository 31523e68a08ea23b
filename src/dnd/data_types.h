// TTextDataObject: a data object offering one byte string as plain code page 932 text; and the
// reading of plain text out of any data object.
#pragma once

#include <string>

#include "dnd/data_object.h"

namespace pomaret {

class TTextDataObject final : public TDataObject {
 public:
  explicit TTextDataObject(std::string text);

 protected:
  HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium, bool allocate) override;

 private:
  std::string FText;
};

// Sets `text` to the data object's plain text, up to its first NUL byte; leaves `text` as it was
// when the object gives none.
void GetTextFromDataObject(IDataObject* data, std::string& text);

}  // namespace pomaret
