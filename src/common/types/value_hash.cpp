#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

hash_t Value::Hash() const {
	if (IsNull()) {
		return 0;
	}
	// through a one-row vector, so that a value hashes exactly like the same value in a column
	Vector input(*this);
	Vector result(LogicalType::HASH, idx_t(1));
	VectorOperations::Hash(input, result, 1);
	return ConstantVector::GetData<hash_t>(result)[0];
}

} // namespace vellum
