#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/arithmetic_statistics.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/division_kernels.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/planner/expression.hpp"

#include <algorithm>
#include <type_traits>

namespace vellum {

namespace {

//! The widest DECIMAL held in 64 bits, and the widest of all.
constexpr uint8_t MAX_WIDTH_INT64 = 18;
constexpr uint8_t MAX_WIDTH = 38;

//! The kernel of OP, or of OPOVERFLOWCHECK when each row must be checked, for the storage of
//! the result type.
template <class OP, class OPOVERFLOWCHECK>
scalar_function_t DecimalKernel(bool check_overflow, const LogicalType &result_type) {
	if (check_overflow) {
		return GetScalarBinaryFunction<OPOVERFLOWCHECK>(result_type.InternalType());
	}
	return GetScalarBinaryFunction<OP>(result_type.InternalType());
}

} // namespace

unique_ptr<FunctionData> DecimalArithmeticBindData::Copy() const {
	return make_uniq<DecimalArithmeticBindData>(check_overflow);
}

bool DecimalArithmeticBindData::Equals(const FunctionData &other) const {
	return check_overflow == other.Cast<DecimalArithmeticBindData>().check_overflow;
}

unique_ptr<FunctionData> NopDecimalBind(ClientContext &context, ScalarFunction &bound_function,
                                        vector<unique_ptr<Expression>> &arguments) {
	bound_function.return_type = arguments[0]->return_type;
	bound_function.arguments[0] = arguments[0]->return_type;
	return nullptr;
}

template <bool IS_MODULO>
unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic(ClientContext &context, ScalarFunction &bound_function,
                                                            vector<unique_ptr<Expression>> &arguments) {
	auto bind_data = make_uniq<DecimalArithmeticBindData>();
	uint8_t max_width = 0;
	uint8_t max_scale = 0;
	uint8_t max_digits = 0;
	for (auto &argument : arguments) {
		auto &type = argument->return_type;
		if (type.id() == LogicalTypeId::UNKNOWN) {
			continue;
		}
		uint8_t width;
		uint8_t scale;
		if (!type.GetDecimalProperties(width, scale)) {
			throw InternalException("Could not convert type %s to a decimal.", type.ToString());
		}
		max_width = std::max(max_width, width);
		max_scale = std::max(max_scale, scale);
		max_digits = std::max(max_digits, uint8_t(width - scale));
	}
	uint8_t required_width = std::max(uint8_t(max_scale + max_digits), max_width);
	if (!IS_MODULO) {
		// one more digit for the carry
		required_width++;
		if (required_width > MAX_WIDTH_INT64 && max_width <= MAX_WIDTH_INT64) {
			// stay in 64 bits and check each row rather than move every row to 128 bits
			required_width = MAX_WIDTH_INT64;
			bind_data->check_overflow = true;
		} else if (required_width > MAX_WIDTH) {
			required_width = MAX_WIDTH;
			bind_data->check_overflow = true;
		}
	} else if (required_width > MAX_WIDTH) {
		required_width = MAX_WIDTH;
		bind_data->check_overflow = true;
	}
	auto result_type = LogicalType::DECIMAL(required_width, max_scale);
	for (idx_t i = 0; i < arguments.size(); i++) {
		auto &type = arguments[i]->return_type;
		uint8_t width;
		uint8_t scale;
		type.GetDecimalProperties(width, scale);
		if (scale == DecimalType::GetScale(result_type) && type.InternalType() == result_type.InternalType()) {
			// same scale and storage: the unscaled integers add as they are
			bound_function.arguments[i] = type;
		} else {
			bound_function.arguments[i] = result_type;
		}
	}
	bound_function.return_type = result_type;
	return bind_data;
}

template unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic<false>(ClientContext &, ScalarFunction &,
                                                                            vector<unique_ptr<Expression>> &);
template unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic<true>(ClientContext &, ScalarFunction &,
                                                                           vector<unique_ptr<Expression>> &);

template <class OP, class OPOVERFLOWCHECK>
unique_ptr<FunctionData> BindDecimalAddSubtract(ClientContext &context, ScalarFunction &bound_function,
                                                vector<unique_ptr<Expression>> &arguments) {
	auto bind_data = BindDecimalArithmetic<false>(context, bound_function, arguments);
	auto &result_type = bound_function.return_type;
	bound_function.function = DecimalKernel<OP, OPOVERFLOWCHECK>(bind_data->check_overflow, result_type);
	if (result_type.InternalType() != PhysicalType::INT128) {
		// statistics are only propagated for results of at most 64 bits
		if constexpr (std::is_same<OP, AddOperator>::value) {
			bound_function.statistics = PropagateNumericStats<TryDecimalAdd, AddPropagateStatistics, AddOperator>;
		} else {
			bound_function.statistics =
			    PropagateNumericStats<TryDecimalSubtract, SubtractPropagateStatistics, SubtractOperator>;
		}
	}
	return std::move(bind_data);
}

template unique_ptr<FunctionData>
BindDecimalAddSubtract<AddOperator, DecimalAddOverflowCheck>(ClientContext &, ScalarFunction &,
                                                             vector<unique_ptr<Expression>> &);
template unique_ptr<FunctionData>
BindDecimalAddSubtract<SubtractOperator, DecimalSubtractOverflowCheck>(ClientContext &, ScalarFunction &,
                                                                       vector<unique_ptr<Expression>> &);

unique_ptr<FunctionData> BindDecimalMultiply(ClientContext &context, ScalarFunction &bound_function,
                                             vector<unique_ptr<Expression>> &arguments) {
	auto bind_data = make_uniq<DecimalArithmeticBindData>();
	uint8_t result_width = 0;
	uint8_t result_scale = 0;
	uint8_t max_width = 0;
	for (auto &argument : arguments) {
		auto &type = argument->return_type;
		if (type.id() == LogicalTypeId::UNKNOWN) {
			continue;
		}
		uint8_t width;
		uint8_t scale;
		if (!type.GetDecimalProperties(width, scale)) {
			throw InternalException("Could not convert type %s to a decimal?", type.ToString());
		}
		result_width = uint8_t(result_width + width);
		result_scale = uint8_t(result_scale + scale);
		max_width = std::max(max_width, width);
	}
	if (result_scale > MAX_WIDTH) {
		throw OutOfRangeException(
		    "Needed scale %d to accurately represent the multiplication result, but this is out of range of the "
		    "DECIMAL type. Max scale is %d; could not perform an accurate multiplication. Either add a cast to "
		    "DOUBLE, or add an explicit cast to a decimal with a lower scale.",
		    result_scale, MAX_WIDTH);
	}
	if (result_width > MAX_WIDTH_INT64 && max_width <= MAX_WIDTH_INT64 && result_scale < MAX_WIDTH_INT64) {
		result_width = MAX_WIDTH_INT64;
		bind_data->check_overflow = true;
	} else if (result_width > MAX_WIDTH) {
		result_width = MAX_WIDTH;
		bind_data->check_overflow = true;
	}
	auto result_type = LogicalType::DECIMAL(result_width, result_scale);
	for (idx_t i = 0; i < arguments.size(); i++) {
		auto &type = arguments[i]->return_type;
		if (type.InternalType() == result_type.InternalType()) {
			bound_function.arguments[i] = type;
			continue;
		}
		// widened to the result's storage; each argument keeps its own scale, since the
		// product of the unscaled integers carries the sum of the scales
		uint8_t width;
		uint8_t scale;
		if (!type.GetDecimalProperties(width, scale)) {
			scale = 0;
		}
		bound_function.arguments[i] = LogicalType::DECIMAL(result_width, scale);
	}
	bound_function.return_type = result_type;
	bound_function.function =
	    DecimalKernel<MultiplyOperator, DecimalMultiplyOverflowCheck>(bind_data->check_overflow, result_type);
	if (result_type.InternalType() != PhysicalType::INT128) {
		bound_function.statistics =
		    PropagateNumericStats<TryDecimalMultiply, MultiplyPropagateStatistics, MultiplyOperator>;
	}
	return std::move(bind_data);
}

template <class OP>
unique_ptr<FunctionData> BindDecimalModulo(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments) {
	auto bind_data = BindDecimalArithmetic<true>(context, bound_function, arguments);
	if (bind_data->check_overflow) {
		// no DECIMAL holds the operands: take the remainder in floating point
		for (auto &argument_type : bound_function.arguments) {
			argument_type = LogicalType::DOUBLE;
		}
		bound_function.return_type = LogicalType::DOUBLE;
	}
	bound_function.function = GetBinaryFunctionIgnoreZero<OP>(bound_function.return_type.InternalType());
	return std::move(bind_data);
}

template unique_ptr<FunctionData> BindDecimalModulo<ModuloOperator>(ClientContext &, ScalarFunction &,
                                                                    vector<unique_ptr<Expression>> &);

void SerializeDecimalArithmetic(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                const ScalarFunction &function) {
	auto &decimal_data = bind_data->Cast<DecimalArithmeticBindData>();
	serializer.WriteProperty(100, "check_overflow", decimal_data.check_overflow);
	serializer.WriteProperty(101, "return_type", function.return_type);
	serializer.WriteProperty(102, "arguments", function.arguments);
}

template <class OP, class OPOVERFLOWCHECK>
unique_ptr<FunctionData> DeserializeDecimalArithmetic(Deserializer &deserializer, ScalarFunction &bound_function) {
	auto check_overflow = deserializer.ReadProperty<bool>(100, "check_overflow");
	auto return_type = deserializer.ReadProperty<LogicalType>(101, "return_type");
	auto arguments = deserializer.ReadProperty<vector<LogicalType>>(102, "arguments");
	bound_function.function = DecimalKernel<OP, OPOVERFLOWCHECK>(check_overflow, return_type);
	// a deserialized call never propagates statistics again
	bound_function.statistics = nullptr;
	bound_function.return_type = return_type;
	bound_function.arguments = std::move(arguments);
	return make_uniq<DecimalArithmeticBindData>(check_overflow);
}

template unique_ptr<FunctionData> DeserializeDecimalArithmetic<AddOperator, DecimalAddOverflowCheck>(Deserializer &,
                                                                                                     ScalarFunction &);
template unique_ptr<FunctionData>
DeserializeDecimalArithmetic<SubtractOperator, DecimalSubtractOverflowCheck>(Deserializer &, ScalarFunction &);
template unique_ptr<FunctionData>
DeserializeDecimalArithmetic<MultiplyOperator, DecimalMultiplyOverflowCheck>(Deserializer &, ScalarFunction &);

} // namespace vellum
