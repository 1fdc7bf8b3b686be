#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The time-travel clause of a base table, AT (unit => expr): which version
//! or point in time of the table to read. Owned by its BaseTableRef.
class AtClause {
public:
	//! Takes both; `expr` is required by every operation but construction.
	AtClause(std::string unit, unique_ptr<ParsedExpression> expr);
	~AtClause();

	//! The unit as written (a version or timestamp keyword); printed unquoted.
	std::string unit;
	unique_ptr<ParsedExpression> expr;

public:
	//! "AT (unit => expr)".
	std::string ToString() const;
	//! Unit byte-equal and expressions equal.
	bool Equals(const AtClause &other) const;
	//! The same pointer (both absent included), or both present and equal.
	static bool Equals(optional_ptr<AtClause> left, optional_ptr<AtClause> right);
	unique_ptr<AtClause> Copy() const;

	void Serialize(Serializer &serializer) const;
	static unique_ptr<AtClause> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
