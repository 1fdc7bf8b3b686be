#pragma once

#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The base of the references of a FROM clause: its kind, alias, sample and
//! position in the SQL text. The reference kinds themselves derive from it.
class TableRef {
public:
	explicit TableRef(TableReferenceType type) : type(type) {}
	virtual ~TableRef() = default;

	TableReferenceType type;
	std::string alias;
	//! The sample clause of this reference; may be null.
	unique_ptr<SampleOptions> sample;
	optional_idx query_location;
	//! Column aliases; each kind that takes them persists them itself.
	vector<std::string> column_name_alias;

public:
	virtual std::string ToString() const = 0;
	//! Type, alias (case-sensitive) and sample equal.
	virtual bool Equals(const TableRef &other) const;
	virtual unique_ptr<TableRef> Copy() = 0;
	//! Writes "type", "alias", "sample" and "query_location".
	virtual void Serialize(Serializer &serializer) const;
	//! Throws SerializationException "Unsupported type for deserialization of
	//! TableRef!" for a kind without a reader.
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);

	//! The same pointer (two nulls included), or both present and equal.
	static bool Equals(const unique_ptr<TableRef> &left, const unique_ptr<TableRef> &right);
	//! Copies alias, location and sample into the target.
	void CopyProperties(TableRef &target) const;

	//! InternalException "Failed to cast constraint to type - constraint type
	//! mismatch" when the reference is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast constraint to type - constraint type mismatch");
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast constraint to type - constraint type mismatch");
		}
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
