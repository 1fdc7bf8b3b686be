#pragma once

#include <string>

namespace vellum {

class StandardEntry;

//! The name under which a binding can be referenced: catalog, schema and alias, compared
//! without regard to ASCII case. It counts as set when the alias part is not empty.
class BindingAlias {
public:
	BindingAlias();
	explicit BindingAlias(std::string alias);
	BindingAlias(std::string schema, std::string alias);
	BindingAlias(std::string catalog, std::string schema, std::string alias);
	//! The entry's catalog, schema and name.
	explicit BindingAlias(const StandardEntry &entry);

	bool IsSet() const { return !alias.empty(); }
	//! InternalException "Calling BindingAlias::GetAlias on a non-set alias" when not set.
	const std::string &GetAlias() const;
	const std::string &GetSchema() const { return schema; }
	const std::string &GetCatalog() const { return catalog; }
	//! The present parts joined by ".", each quoted only where it must be.
	std::string ToString() const;
	//! Whether a reference written as `other` names this binding: the other's empty catalog and
	//! schema parts match anything. Not symmetric.
	bool Matches(const BindingAlias &other) const;
	//! All three parts equal.
	bool operator==(const BindingAlias &other) const;

private:
	std::string catalog;
	std::string schema;
	std::string alias;
};

} // namespace vellum
