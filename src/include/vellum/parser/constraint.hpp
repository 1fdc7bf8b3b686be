#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The kind of a table constraint. Persisted by value: never renumber.
enum class ConstraintType : uint8_t { INVALID = 0, NOT_NULL = 1, CHECK = 2, UNIQUE = 3, FOREIGN_KEY = 4 };

//! Which side of a foreign-key relationship a table's copy of the constraint
//! describes. Persisted by value: never renumber.
enum class ForeignKeyType : uint8_t {
	//! The referenced table's record of a key that points at it.
	FK_TYPE_PRIMARY_KEY_TABLE = 0,
	//! The referencing table's own constraint.
	FK_TYPE_FOREIGN_KEY_TABLE = 1,
	//! A table that references itself.
	FK_TYPE_SELF_REFERENCE_TABLE = 2
};

//! The base of the parsed table constraints (NOT NULL, CHECK, UNIQUE and
//! PRIMARY KEY, FOREIGN KEY), owned by create records and table entries.
class Constraint {
public:
	explicit Constraint(ConstraintType type);
	virtual ~Constraint();

	ConstraintType type;

public:
	//! The SQL text of the constraint.
	virtual std::string ToString() const = 0;
	virtual unique_ptr<Constraint> Copy() const = 0;
	//! Writes "type"; each kind adds its own properties.
	virtual void Serialize(Serializer &serializer) const;
	//! Throws SerializationException "Unsupported type for deserialization of
	//! Constraint!" for an unknown kind.
	static unique_ptr<Constraint> Deserialize(Deserializer &deserializer);

	//! InternalException "Failed to cast constraint to type - constraint type
	//! mismatch" when the constraint is not of the class.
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

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<ConstraintType>(ConstraintType value);
template <>
ConstraintType EnumUtil::FromString<ConstraintType>(const char *value);
template <>
const char *EnumUtil::ToChars<ForeignKeyType>(ForeignKeyType value);
template <>
ForeignKeyType EnumUtil::FromString<ForeignKeyType>(const char *value);

} // namespace vellum
