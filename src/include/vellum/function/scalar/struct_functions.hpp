#pragma once

#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! The bind data of positional STRUCT field access: the zero-based field position.
struct StructExtractAtBindData : public FunctionData {
	explicit StructExtractAtBindData(idx_t index) : index(index) {}

	idx_t index;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

//! struct_extract_at(STRUCT, BIGINT): the field at a one-based position.
//!
//! So far the function record and its bind data, which table filters build expressions from;
//! evaluating the call arrives with the struct functions, until which the record has no body.
struct StructExtractAtFun {
	static unique_ptr<FunctionData> GetBindData(idx_t index);
};

//! The record of positional STRUCT field access, arguments STRUCT and BIGINT.
ScalarFunction GetExtractAtFunction();

} // namespace vellum
