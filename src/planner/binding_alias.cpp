#include "vellum/planner/binding_alias.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

BindingAlias::BindingAlias() = default;

BindingAlias::BindingAlias(std::string alias_p) : alias(std::move(alias_p)) {}

BindingAlias::BindingAlias(std::string schema_p, std::string alias_p)
    : schema(std::move(schema_p)), alias(std::move(alias_p)) {}

BindingAlias::BindingAlias(std::string catalog_p, std::string schema_p, std::string alias_p)
    : catalog(std::move(catalog_p)), schema(std::move(schema_p)), alias(std::move(alias_p)) {}

BindingAlias::BindingAlias(const StandardEntry &entry)
    : catalog(entry.ParentCatalog().GetName()), schema(entry.ParentSchema().name), alias(entry.name) {}

const std::string &BindingAlias::GetAlias() const {
	if (!IsSet()) {
		throw InternalException("Calling BindingAlias::GetAlias on a non-set alias");
	}
	return alias;
}

std::string BindingAlias::ToString() const {
	std::string result;
	if (!catalog.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(catalog, '"', true) + ".";
	}
	if (!schema.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(schema, '"', true) + ".";
	}
	return result + KeywordHelper::WriteOptionallyQuoted(alias, '"', true);
}

bool BindingAlias::Matches(const BindingAlias &other) const {
	if (!other.catalog.empty() && !StringUtil::CIEquals(catalog, other.catalog)) {
		return false;
	}
	if (!other.schema.empty() && !StringUtil::CIEquals(schema, other.schema)) {
		return false;
	}
	return StringUtil::CIEquals(alias, other.alias);
}

bool BindingAlias::operator==(const BindingAlias &other) const {
	return StringUtil::CIEquals(catalog, other.catalog) && StringUtil::CIEquals(schema, other.schema) &&
	       StringUtil::CIEquals(alias, other.alias);
}

} // namespace vellum
