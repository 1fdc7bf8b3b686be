#include "vellum/function/cast/default_casts.hpp"

#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

namespace vellum {

bool DefaultCasts::TryVectorNullCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	bool success = true;
	UnifiedVectorFormat format;
	source.ToUnifiedFormat(count, format);
	for (idx_t row = 0; row < count; row++) {
		if (format.validity.RowIsValid(format.sel->GetIndex(row))) {
			HandleCastError::AssignError(TryCast::UnimplementedCastMessage(source.GetType(), result.GetType()),
			                             parameters);
			success = false;
			break;
		}
	}
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(result, true);
	return success;
}

} // namespace vellum
