#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

//! The value and type of one prepared-statement parameter. Every bound occurrence of a
//! parameter shares one object, so a value stored at execution reaches all of them.
struct BoundParameterData {
	BoundParameterData() : return_type(LogicalType::UNKNOWN) {}
	//! A value supplied by a client: its type, except that a VARCHAR without collation
	//! becomes STRING_LITERAL so that the binder may still convert it implicitly.
	explicit BoundParameterData(Value val) : value(std::move(val)), return_type(GetDefaultType(value.type())) {}

	Value value;
	LogicalType return_type;

private:
	static LogicalType GetDefaultType(const LogicalType &type) {
		if (type.id() == LogicalTypeId::VARCHAR && StringType::GetCollation(type).empty()) {
			return LogicalTypeId::STRING_LITERAL;
		}
		return type;
	}
};

//! Parameter values supplied for one execution, by identifier ("1", "2", ... for positional
//! parameters); identifiers compare without regard to ASCII case.
using case_insensitive_parameter_map_t = case_insensitive_map_t<BoundParameterData>;
//! The shared parameter entries of a planned statement, by identifier.
using bound_parameter_map_t = case_insensitive_map_t<shared_ptr<BoundParameterData>>;

} // namespace vellum
