#include "vellum/common/helper.hpp"
#include "vellum/function/scalar/struct_functions.hpp"

namespace vellum {

unique_ptr<FunctionData> StructExtractAtBindData::Copy() const {
	return make_uniq<StructExtractAtBindData>(index);
}

bool StructExtractAtBindData::Equals(const FunctionData &other) const {
	return index == other.Cast<StructExtractAtBindData>().index;
}

unique_ptr<FunctionData> StructExtractAtFun::GetBindData(idx_t index) {
	return make_uniq<StructExtractAtBindData>(index);
}

ScalarFunction GetExtractAtFunction() {
	return ScalarFunction("struct_extract_at", {LogicalTypeId::STRUCT, LogicalType::BIGINT}, LogicalType::ANY, nullptr);
}

} // namespace vellum
