#include "vellum/common/enums/index_constraint_type.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

struct IndexConstraintTypeName {
	IndexConstraintType value;
	const char *name;
};

const IndexConstraintTypeName INDEX_CONSTRAINT_TYPE_NAMES[] = {{IndexConstraintType::NONE, "NONE"},
                                                               {IndexConstraintType::UNIQUE, "UNIQUE"},
                                                               {IndexConstraintType::PRIMARY, "PRIMARY"},
                                                               {IndexConstraintType::FOREIGN, "FOREIGN"}};

} // namespace

template <>
const char *EnumUtil::ToChars<IndexConstraintType>(IndexConstraintType value) {
	for (auto &row : INDEX_CONSTRAINT_TYPE_NAMES) {
		if (row.value == value) {
			return row.name;
		}
	}
	throw NotImplementedException("Enum value: unrecognized enum value \"%d\" for enum \"%s\"",
	                              static_cast<uint32_t>(value), "IndexConstraintType");
}

template <>
IndexConstraintType EnumUtil::FromString<IndexConstraintType>(const char *value) {
	for (auto &row : INDEX_CONSTRAINT_TYPE_NAMES) {
		if (StringUtil::CIEquals(row.name, value)) {
			return row.value;
		}
	}
	throw NotImplementedException("Enum value: unrecognized value \"%s\" for enum \"%s\"\n%s", value,
	                              "IndexConstraintType", std::string());
}

} // namespace vellum
