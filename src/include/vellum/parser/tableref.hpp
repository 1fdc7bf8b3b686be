#pragma once

#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"

#include <string>

namespace vellum {

class Deserializer;
class ExternalDependency;
class Serializer;

//! The base of the references of a FROM clause: its kind, alias, sample and
//! position in the SQL text. A reference is owned by its parent (query node,
//! join, statement) and belongs to one thread at a time; nothing but
//! `external_dependency` is shared between a reference and its copies.
class TableRef {
public:
	explicit TableRef(TableReferenceType type) : type(type) {}
	virtual ~TableRef() = default;

	TableReferenceType type;
	//! Empty when the reference has no alias.
	std::string alias;
	//! The TABLESAMPLE clause of this reference; may be null.
	unique_ptr<SampleOptions> sample;
	//! Offset of the reference in the SQL text; unset when unknown.
	optional_idx query_location;
	//! An object of the embedding program that must live as long as the
	//! reference; shared by copies and never persisted.
	shared_ptr<ExternalDependency> external_dependency;
	//! Column aliases, as in t(a, b). Only the kinds that use them copy,
	//! compare and persist them.
	vector<std::string> column_name_alias;

public:
	//! The reference as SQL text.
	virtual std::string ToString() const = 0;
	//! Type, alias (case-sensitive) and sample equal; location, dependency and
	//! column aliases are not compared.
	virtual bool Equals(const TableRef &other) const;
	//! A deep copy of the same kind.
	virtual unique_ptr<TableRef> Copy() = 0;
	//! Writes "type", "alias", "sample" and "query_location"; every kind adds
	//! its own properties after them.
	virtual void Serialize(Serializer &serializer) const;
	//! Reads a reference of any kind. Throws SerializationException
	//! "Unsupported type for deserialization of TableRef!" for a kind without
	//! a reader.
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);

	//! Writes ToString() through the printer.
	void Print() const;

	//! The same pointer (two nulls included), or both present and equal.
	static bool Equals(const unique_ptr<TableRef> &left, const unique_ptr<TableRef> &right);
	//! Copies alias, location, a deep copy of the sample and a shared copy of
	//! the external dependency into the target; never the column aliases.
	void CopyProperties(TableRef &target) const;

	//! " AS " and the quoted-where-needed alias when there is one, then the
	//! column list in parentheses when it is not empty (also without alias).
	std::string AliasToString(const vector<std::string> &names) const;
	//! " TABLESAMPLE method(size PERCENT|ROWS)", with "REPEATABLE (seed)"
	//! directly behind when a seed is set; empty without a sample.
	std::string SampleToString() const;
	//! text, then the alias part and the sample part.
	std::string BaseToString(std::string text) const;
	std::string BaseToString(std::string text, const vector<std::string> &names) const;

	//! InternalException "Failed to cast constraint to type - constraint type
	//! mismatch" when the reference is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
