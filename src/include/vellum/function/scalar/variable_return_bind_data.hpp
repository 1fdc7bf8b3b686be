#pragma once

#include "vellum/common/types.hpp"
#include "vellum/function/function.hpp"

namespace vellum {

class Deserializer;
class ScalarFunction;
class Serializer;

//! Bind data that holds only the return type a bind callback chose, for functions whose result
//! type depends on their arguments (struct_pack, row and other nested-type functions).
struct VariableReturnBindData : public FunctionData {
	explicit VariableReturnBindData(LogicalType stype) : stype(std::move(stype)) {}

	LogicalType stype;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;

	//! Writes the type as property 100 "variable_return_type"; InternalException "Attempting
	//! to dereference an optional pointer that is not set" without bind data.
	static void Serialize(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
	                      const ScalarFunction &function);
	//! Reads it back; the function record is not consulted.
	static unique_ptr<FunctionData> Deserialize(Deserializer &deserializer, ScalarFunction &function);
};

} // namespace vellum
