#include "vellum/catalog/dependency.hpp"

#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

std::string DependencySubjectFlags::ToString() const {
	return IsOwnership() ? "OWNS" : std::string();
}

std::string DependencyDependentFlags::ToString() const {
	std::string result = IsRegular() ? "REGULAR" : "AUTOMATIC";
	result += " | ";
	if (IsOwnedBy()) {
		result += "OWNED BY";
	}
	return result;
}

DependencyInfo DependencyInfo::FromSubject(const DependencyEntry &record) {
	return DependencyInfo {record.Dependent(), record.Subject()};
}

DependencyInfo DependencyInfo::FromDependent(const DependencyEntry &record) {
	return DependencyInfo {record.Dependent(), record.Subject()};
}

std::string EntryToString(const CatalogEntryInfo &info) {
	const char *format;
	switch (info.type) {
	case CatalogType::TABLE_ENTRY:
		format = "table \"%s\"";
		break;
	case CatalogType::SCHEMA_ENTRY:
		format = "schema \"%s\"";
		break;
	case CatalogType::VIEW_ENTRY:
		format = "view \"%s\"";
		break;
	case CatalogType::INDEX_ENTRY:
		format = "index \"%s\"";
		break;
	case CatalogType::SEQUENCE_ENTRY:
		format = "sequence \"%s\"";
		break;
	case CatalogType::COLLATION_ENTRY:
		format = "collation \"%s\"";
		break;
	case CatalogType::TYPE_ENTRY:
		format = "type \"%s\"";
		break;
	case CatalogType::TABLE_FUNCTION_ENTRY:
		format = "table function \"%s\"";
		break;
	case CatalogType::SCALAR_FUNCTION_ENTRY:
		format = "scalar function \"%s\"";
		break;
	case CatalogType::AGGREGATE_FUNCTION_ENTRY:
		format = "aggregate function \"%s\"";
		break;
	case CatalogType::PRAGMA_FUNCTION_ENTRY:
		format = "pragma function \"%s\"";
		break;
	case CatalogType::COPY_FUNCTION_ENTRY:
		format = "copy function \"%s\"";
		break;
	case CatalogType::MACRO_ENTRY:
		format = "macro function \"%s\"";
		break;
	case CatalogType::TABLE_MACRO_ENTRY:
		format = "table macro function \"%s\"";
		break;
	case CatalogType::SECRET_ENTRY:
		format = "secret \"%s\"";
		break;
	case CatalogType::SECRET_TYPE_ENTRY:
		format = "secret type \"%s\"";
		break;
	case CatalogType::SECRET_FUNCTION_ENTRY:
		format = "secret function \"%s\"";
		break;
	default:
		throw InternalException("CatalogType not handled in EntryToString (DependencyManager) for %s",
		                        CatalogTypeToString(info.type));
	}
	return StringUtil::Format(format, info.name);
}

} // namespace vellum
