#include "vellum/function/aggregate_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

void AggregateFinalizeData::ReturnNull() {
	switch (result.GetVectorType()) {
	case VectorType::FLAT_VECTOR:
		FlatVector::SetNull(result, result_row, true);
		break;
	case VectorType::CONSTANT_VECTOR:
		ConstantVector::SetNull(result, true);
		break;
	default:
		throw InternalException("Invalid result vector type for aggregate");
	}
}

} // namespace vellum
