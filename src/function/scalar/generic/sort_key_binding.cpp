#include "vellum/function/scalar/sort_key_binding.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {
namespace sort_key {

OrderModifiers BindSortSpecifier(ClientContext &context, const Expression &specifier) {
	if (specifier.HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (!specifier.IsFoldable()) {
		throw BinderException("sort_specifier must be a constant value - but got %s", specifier.ToString());
	}
	auto value = ExpressionExecutor::EvaluateScalar(context, specifier);
	if (value.IsNull()) {
		throw BinderException("sort_specifier cannot be NULL");
	}
	return OrderModifiers::Parse(value.ToString());
}

bool SortKeyFitsBigint(const vector<LogicalType> &key_types) {
	constexpr idx_t BIGINT_KEY_BYTES = 8;
	idx_t key_bytes = 0;
	for (auto &type : key_types) {
		auto physical_type = type.InternalType();
		if (!TypeIsConstantSize(physical_type)) {
			return false;
		}
		key_bytes += 1 + GetTypeIdSize(physical_type);
	}
	return key_bytes <= BIGINT_KEY_BYTES;
}

} // namespace sort_key
} // namespace vellum
