#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

bool VectorOperations::TryCast(CastFunctionSet &set, GetCastFunctionInput &input, Vector &source, Vector &result,
                               idx_t count, std::string *error_message, bool strict, bool nullify_parent) {
	auto cast_function = set.GetCastFunction(source.GetType(), result.GetType(), input);
	unique_ptr<FunctionLocalState> local_state;
	if (cast_function.init_local_state) {
		CastLocalStateParameters local_state_parameters(input.context, cast_function.bound_data.get());
		local_state = cast_function.init_local_state(local_state_parameters);
	}
	// The binding input's query location serves the binding only; errors of a vector cast
	// carry no position.
	CastParameters parameters(cast_function.bound_data.get(), strict, error_message, local_state.get(), nullify_parent);
	return cast_function.function(source, result, count, parameters);
}

bool VectorOperations::DefaultTryCast(Vector &source, Vector &result, idx_t count, std::string *error_message,
                                      bool strict) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return TryCast(set, input, source, result, count, error_message, strict);
}

void VectorOperations::DefaultCast(Vector &source, Vector &result, idx_t count, bool strict) {
	DefaultTryCast(source, result, count, nullptr, strict);
}

bool VectorOperations::TryCast(ClientContext &context, Vector &source, Vector &result, idx_t count,
                               std::string *error_message, bool strict, bool nullify_parent) {
	auto &set = DBConfig::GetConfig(context).GetCastFunctions();
	GetCastFunctionInput input(context);
	return TryCast(set, input, source, result, count, error_message, strict, nullify_parent);
}

void VectorOperations::Cast(ClientContext &context, Vector &source, Vector &result, idx_t count, bool strict) {
	TryCast(context, source, result, count, nullptr, strict);
}

} // namespace vellum
