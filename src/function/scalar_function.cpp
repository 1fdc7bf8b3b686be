#include "vellum/function/scalar_function.hpp"

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"

#include <utility>

namespace vellum {

ScalarFunctionInfo::~ScalarFunctionInfo() = default;

ExtensionFunctionInfo::ExtensionFunctionInfo(std::string extension_p) : extension(std::move(extension_p)) {
}

ExtensionFunctionInfo::~ExtensionFunctionInfo() = default;

ScalarFunction::ScalarFunction(std::string name_p, vector<LogicalType> arguments_p, LogicalType return_type_p,
                               scalar_function_t function_p, bind_scalar_function_t bind_p,
                               bind_scalar_function_extended_t bind_extended_p, function_statistics_t statistics_p,
                               init_local_state_t init_local_state_p, LogicalType varargs_p,
                               FunctionStability stability_p, FunctionNullHandling null_handling_p,
                               bind_lambda_function_t bind_lambda_p)
    : BaseScalarFunction(std::move(name_p), std::move(arguments_p), std::move(return_type_p), stability_p,
                         std::move(varargs_p), null_handling_p, FunctionErrors::CANNOT_ERROR),
      function(std::move(function_p)), bind(bind_p), bind_extended(bind_extended_p),
      init_local_state(init_local_state_p), statistics(statistics_p), bind_lambda(bind_lambda_p),
      bind_expression(nullptr), get_modified_databases(nullptr), serialize(nullptr), deserialize(nullptr) {
}

ScalarFunction::ScalarFunction(vector<LogicalType> arguments_p, LogicalType return_type_p,
                               scalar_function_t function_p, bind_scalar_function_t bind_p,
                               bind_scalar_function_extended_t bind_extended_p, function_statistics_t statistics_p,
                               init_local_state_t init_local_state_p, LogicalType varargs_p,
                               FunctionStability stability_p, FunctionNullHandling null_handling_p,
                               bind_lambda_function_t bind_lambda_p)
    : ScalarFunction(std::string(), std::move(arguments_p), std::move(return_type_p), std::move(function_p), bind_p,
                     bind_extended_p, statistics_p, init_local_state_p, std::move(varargs_p), stability_p,
                     null_handling_p, bind_lambda_p) {
}

ScalarFunction::~ScalarFunction() = default;

bool ScalarFunction::Equal(const ScalarFunction &rhs) const {
	if (arguments.size() != rhs.arguments.size()) {
		return false;
	}
	for (idx_t i = 0; i < arguments.size(); i++) {
		if (arguments[i] != rhs.arguments[i]) {
			return false;
		}
	}
	return return_type == rhs.return_type && varargs == rhs.varargs;
}

bool ScalarFunction::operator==(const ScalarFunction &rhs) const {
	return name == rhs.name && Equal(rhs) && bind == rhs.bind && bind_extended == rhs.bind_extended &&
	       statistics == rhs.statistics && bind_lambda == rhs.bind_lambda;
}

bool ScalarFunction::operator!=(const ScalarFunction &rhs) const {
	return !(*this == rhs);
}

void ScalarFunction::NopFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	result.Reference(args.columns[0]);
}

} // namespace vellum
