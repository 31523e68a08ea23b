/*
 * Serves the built-in table of former municipalities as a read-only span.
 */
#include "lookup/former_names.h"

namespace pomaret {

namespace {

constexpr FormerMunicipality kFormer[] = {
#include "former_municipalities.inc"
};

}  // namespace

std::span<const FormerMunicipality> FormerMunicipalities() { return kFormer; }

}  // namespace pomaret
