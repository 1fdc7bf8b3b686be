#pragma once

#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The kind of a macro. Persisted by value: never renumber.
enum class MacroType : uint8_t { VOID_MACRO = 0, TABLE_MACRO = 1, SCALAR_MACRO = 2 };

//! A function defined in SQL by parameters and a body substituted at the call
//! site; one record per overload.
class MacroFunction {
public:
	explicit MacroFunction(MacroType type);
	virtual ~MacroFunction();

	MacroType type;
	//! Every parameter in declaration order, each a column reference named
	//! after the parameter; parameters with a default included.
	vector<unique_ptr<ParsedExpression>> parameters;
	//! Parameter name to default value (names match ignoring case).
	InsertionOrderPreservingMap<unique_ptr<ParsedExpression>> default_parameters;
	//! The declared type of each parameter, UNKNOWN where none was declared;
	//! may be shorter than `parameters`.
	vector<LogicalType> types;

public:
	virtual unique_ptr<MacroFunction> Copy() const = 0;
	//! The text of the overload as it follows the macro name in CREATE MACRO:
	//! "(" parameters ") AS " and the body.
	virtual std::string ToSQL() const;

	//! Copies type, parameters, defaults (replacing defaults of the same
	//! name) and types into other.
	void CopyProperties(MacroFunction &other) const;

	//! Writes "type", "parameters", "default_parameters" and "types"; each
	//! kind adds its body.
	virtual void Serialize(Serializer &serializer) const;
	//! Throws SerializationException "Unsupported type for deserialization of
	//! MacroFunction!" for an unknown kind.
	static unique_ptr<MacroFunction> Deserialize(Deserializer &deserializer);
	//! Copies of the parameters to persist: all of them for targets of
	//! serialization version 6 or later, otherwise only those without a default
	//! (older readers rebuild those from the defaults).
	vector<unique_ptr<ParsedExpression>> GetPositionalParametersForSerialization(Serializer &serializer) const;
	//! Completes a macro read back: a parameter for every default that has
	//! none, and one type per parameter (UNKNOWN where none was stored).
	void FinalizeDeserialization();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<MacroType>(MacroType value);
template <>
MacroType EnumUtil::FromString<MacroType>(const char *value);

} // namespace vellum
