#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! The value and type of one prepared-statement parameter, shared by every bound occurrence of
//! the parameter, their copies and the prepared statement's parameter map: binding records the
//! type here, execution stores the value here.
struct BoundParameterData {
	//! A NULL of the SQL NULL type and an UNKNOWN type.
	BoundParameterData();
	//! A value supplied by a client: its own type is the parameter's type, except that an
	//! uncollated VARCHAR gets STRING_LITERAL.
	explicit BoundParameterData(Value value);
	BoundParameterData(Value value, LogicalType return_type);

	Value value;
	LogicalType return_type;

public:
	//! 100 "value", 101 "return_type".
	void Serialize(Serializer &serializer) const;
	static shared_ptr<BoundParameterData> Deserialize(Deserializer &deserializer);
};

//! Parameter values supplied by a caller, by identifier (case-insensitive).
using case_insensitive_bound_parameter_data_t = case_insensitive_map_t<BoundParameterData>;

} // namespace vellum
