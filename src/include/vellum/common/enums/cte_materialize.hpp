#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Whether a common table expression was asked to be materialized.
//! Persisted by value: never renumber.
enum class CTEMaterialize : uint8_t {
	//! Neither keyword given.
	CTE_MATERIALIZE_DEFAULT = 1,
	//! AS MATERIALIZED
	CTE_MATERIALIZE_ALWAYS = 2,
	//! AS NOT MATERIALIZED
	CTE_MATERIALIZE_NEVER = 3
};

template <>
const char *EnumUtil::ToChars<CTEMaterialize>(CTEMaterialize value);
template <>
CTEMaterialize EnumUtil::FromString<CTEMaterialize>(const char *value);

} // namespace vellum
