#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! The bind data of struct_extract and struct_extract_at: the zero-based member position,
//! chosen once at bind time.
struct StructExtractBindData : public FunctionData {
	explicit StructExtractBindData(idx_t index) : index(index) {}

	idx_t index;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

//! struct_extract: a member by name (a named struct, ASCII case ignored) or by 1-based
//! position (an unnamed struct). The result shares the member's vector; nothing is copied.
struct StructExtractFun {
	//! The key form, then the index form.
	static ScalarFunctionSet GetFunctions();
};

//! struct_extract_at(STRUCT, BIGINT): a member by 1-based position in any struct.
struct StructExtractAtFun {
	static ScalarFunction GetFunction();
	//! Bind data for a zero-based member position, for callers that build the call without
	//! binding it (table filters on one member of a STRUCT column).
	static unique_ptr<FunctionData> GetBindData(idx_t index);
};

//! struct_extract(STRUCT, VARCHAR): the record that the UNNEST of a named struct builds.
ScalarFunction GetKeyExtractFunction();
//! struct_extract(STRUCT, BIGINT): the record that the UNNEST of an unnamed struct builds.
ScalarFunction GetIndexExtractFunction();
//! struct_extract_at(STRUCT, BIGINT).
ScalarFunction GetExtractAtFunction();

} // namespace vellum
