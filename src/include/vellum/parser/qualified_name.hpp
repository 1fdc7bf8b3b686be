#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

class Deserializer;
class Serializer;

//! A dotted name split into catalog, schema and name; empty parts were not written.
//!
//! Least form: the fields; splitting a text (`Parse`) comes with the parser's qualified names
//! and raises NotImplementedException until then.
struct QualifiedName {
	std::string catalog;
	std::string schema;
	std::string name;

	static QualifiedName Parse(const std::string &input);
};

//! A column named up to its catalog: the entries of a star's EXCLUDE and
//! RENAME lists. Empty parts were not written.
struct QualifiedColumnName {
	QualifiedColumnName() = default;
	explicit QualifiedColumnName(std::string column_p) : column(std::move(column_p)) {}
	QualifiedColumnName(std::string table_p, std::string column_p)
	    : table(std::move(table_p)), column(std::move(column_p)) {}
	QualifiedColumnName(std::string catalog_p, std::string schema_p, std::string table_p, std::string column_p)
	    : catalog(std::move(catalog_p)), schema(std::move(schema_p)), table(std::move(table_p)),
	      column(std::move(column_p)) {}

	std::string catalog;
	std::string schema;
	std::string table;
	std::string column;

	//! True when catalog, schema or table is given.
	bool IsQualified() const { return !catalog.empty() || !schema.empty() || !table.empty(); }
	//! Each given qualifier and the column, optionally quoted, joined by ".".
	std::string ToString() const;
	//! All four parts equal without regard to case (no wildcard).
	bool operator==(const QualifiedColumnName &other) const;
	bool operator!=(const QualifiedColumnName &other) const { return !(*this == other); }

	void Serialize(Serializer &serializer) const;
	static QualifiedColumnName Deserialize(Deserializer &deserializer);
};

//! The case-insensitive hash of the column part alone, so that names equal
//! under QualifiedColumnEquality hash alike.
struct QualifiedColumnHashFunction {
	uint64_t operator()(const QualifiedColumnName &name) const;
};

//! Column parts equal without regard to case, and each of catalog, schema and
//! table equal without regard to case or empty on either side: a plain a and
//! t.a are the same key, s.a and t.a are not.
struct QualifiedColumnEquality {
	bool operator()(const QualifiedColumnName &a, const QualifiedColumnName &b) const;
};

using qualified_column_set_t =
    std::unordered_set<QualifiedColumnName, QualifiedColumnHashFunction, QualifiedColumnEquality>;
template <class T>
using qualified_column_map_t =
    std::unordered_map<QualifiedColumnName, T, QualifiedColumnHashFunction, QualifiedColumnEquality>;

inline QualifiedName QualifiedName::Parse(const std::string &input) {
	throw NotImplementedException("Parsing the qualified name \"%s\" is not implemented yet", input);
}

} // namespace vellum
