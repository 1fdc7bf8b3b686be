#pragma once

// The vectorised cast loops: each cast function of the default casts is one of these loop
// templates instantiated over a source value type, a target value type and a per-value
// operator. The loops share one frame: the constant, flat and generic paths of
// `UnaryExecutor`, per-row wrappers between the executor and the operator, and one way a
// row that does not convert is reported (`HandleRowCastError`).
//
// Heavy templates: include this header only in the .cpp files that instantiate casts.

#include "vellum/common/operator/cast_failure_messages.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/decimal_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace vellum {

//! The per-call record of the try-cast loops, handed to every per-row wrapper as the data
//! pointer. `all_converted` starts true, is cleared by every failed row and is what the
//! loop returns.
struct TryCastLoopData {
	TryCastLoopData(Vector &result_p, CastParameters &parameters_p) : result(result_p), parameters(parameters_p) {}

	Vector &result;
	CastParameters &parameters;
	bool all_converted = true;
};
using VectorCastLoopData = TryCastLoopData;

//! The record of the decimal loops: the try-cast record, then the width and scale of the
//! DECIMAL side of the cast (the source's from DECIMAL, the result's into DECIMAL).
struct DecimalCastLoopData {
	DecimalCastLoopData(Vector &result_p, CastParameters &parameters_p, uint8_t width_p, uint8_t scale_p)
	    : loop_data(result_p, parameters_p), width(width_p), scale(scale_p) {}

	TryCastLoopData loop_data;
	uint8_t width;
	uint8_t scale;
};
using DecimalCastCallData = DecimalCastLoopData;

//! The value stored in the data slot of a row that failed and became NULL. Readers must
//! not rely on it; it is fixed so that a failed row never holds leftover data.
template <class T>
inline T NullFillValue() {
	if constexpr (std::is_same<T, bool>::value) {
		return false;
	} else if constexpr (std::is_integral<T>::value) {
		return std::numeric_limits<T>::min();
	} else if constexpr (std::is_same<T, hugeint_t>::value) {
		return hugeint_t(std::numeric_limits<int64_t>::min(), 0);
	} else if constexpr (std::is_same<T, uhugeint_t>::value) {
		return uhugeint_t(0);
	} else if constexpr (std::is_floating_point<T>::value) {
		return std::numeric_limits<T>::quiet_NaN();
	} else if constexpr (std::is_same<T, interval_t>::value) {
		interval_t result;
		result.months = std::numeric_limits<int32_t>::min();
		result.days = std::numeric_limits<int32_t>::min();
		result.micros = std::numeric_limits<int64_t>::min();
		return result;
	} else if constexpr (std::is_same<T, string_t>::value) {
		const char marker = static_cast<char>(0x80);
		return string_t(&marker, 1);
	} else {
		// The date, time and timestamp types.
		return T(0);
	}
}

//! The failure step of every try-cast wrapper: reports `message` (which throws when the
//! parameters carry no error slot), clears `all_converted`, marks the row NULL and returns
//! the value its slot receives. Out of line so that the converting path stays small.
template <class RESULT_TYPE>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
RESULT_TYPE
HandleRowCastError(const std::string &message, ValidityMask &mask, idx_t idx, TryCastLoopData &data) {
	HandleCastError::AssignError(message, data.parameters);
	data.all_converted = false;
	mask.SetInvalid(idx);
	return NullFillValue<RESULT_TYPE>();
}

//! Builds the standard message for one failed value, then takes the failure step.
template <class INPUT_TYPE, class RESULT_TYPE>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
RESULT_TYPE
HandleRowCastErrorText(INPUT_TYPE input, ValidityMask &mask, idx_t idx, TryCastLoopData &data) {
	return HandleRowCastError<RESULT_TYPE>(CastExceptionText<INPUT_TYPE, RESULT_TYPE>(input), mask, idx, data);
}

//! OP::Operation(input, output): false means the value does not convert.
template <class OP>
struct VectorTryCastOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		RESULT_TYPE output;
		if (OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, output)) {
			return output;
		}
		auto &data = *reinterpret_cast<TryCastLoopData *>(dataptr);
		return HandleRowCastErrorText<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
	}
};

//! OP::Operation(input, output, strict) with the strict flag of the parameters.
template <class OP>
struct VectorTryCastStrictOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<TryCastLoopData *>(dataptr);
		RESULT_TYPE output;
		if (OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, output, data.parameters.strict)) {
			return output;
		}
		return HandleRowCastErrorText<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
	}
};

//! OP::Operation(input, output, parameters): the operator reports its own message; the
//! standard one is used only when nothing was recorded.
template <class OP>
struct VectorTryCastErrorOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<TryCastLoopData *>(dataptr);
		RESULT_TYPE output;
		if (OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, output, data.parameters)) {
			return output;
		}
		auto slot = data.parameters.error_message;
		if (slot && !slot->empty()) {
			return HandleRowCastError<RESULT_TYPE>(*slot, mask, idx, data);
		}
		return HandleRowCastErrorText<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
	}
};

//! OP::Operation(input, output, result vector, parameters), for results allocated in the
//! result vector's string heap.
template <class OP>
struct VectorTryCastStringOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<TryCastLoopData *>(dataptr);
		RESULT_TYPE output;
		std::memset(static_cast<void *>(&output), 0, sizeof(output));
		if (OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, output, data.result, data.parameters)) {
			return output;
		}
		return HandleRowCastErrorText<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
	}
};

//! OP::Operation(input, result vector), which cannot fail. The data pointer is the
//! result vector.
template <class OP>
struct VectorStringCastOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &result = *reinterpret_cast<Vector *>(dataptr);
		return OP::template Operation<INPUT_TYPE>(input, result);
	}
};

//! OP::Operation(input, output, parameters, width, scale) of the decimal operators, which
//! report their own message before they return false.
template <class OP>
struct VectorDecimalCastOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalCastLoopData *>(dataptr);
		RESULT_TYPE output;
		if (OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, output, data.loop_data.parameters, data.width,
		                                                    data.scale)) {
			return output;
		}
		return HandleRowCastError<RESULT_TYPE>("Failed to cast decimal value", mask, idx, data.loop_data);
	}
};

//! Calls the wrapped per-row operator out of line: the constant and generic paths of the
//! decimal loops use it, so that only their flat loop carries an inlined copy of the
//! conversion.
struct OutOfLineUnaryWrapper {
	template <class OP, class INPUT_TYPE, class RESULT_TYPE>
#if defined(__GNUC__)
	__attribute__((noinline))
#endif
	static RESULT_TYPE
	Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		return OP::template Operation<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, dataptr);
	}
};

//! The loop templates. Each takes the source vector (any form, `count` rows of the source
//! value type), the result vector (the target type, a buffer for `count` rows, every row
//! valid on entry) and the parameters, and returns true when every non-NULL row converted.
//! A constant source gives a constant result, any other a flat one. NULL rows never reach
//! the operator and stay NULL.
struct VectorCastHelpers {
	//! An operator that cannot fail for a row: OP::Operation<SRC, DST>(input). What it throws
	//! passes through, also under TRY semantics.
	template <class SRC, class DST, class OP>
	static bool TemplatedCastLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		ExecuteCastPaths<SRC, DST, UnaryOperatorWrapper, OP>(source, result, count, nullptr, false);
		return true;
	}

	//! A fallible operator: a failed row is reported with `CastExceptionText` and becomes NULL.
	//! A numeric type cast to itself copies its values bit for bit.
	template <class SRC, class DST, class OP>
	static bool TryCastLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		if constexpr (std::is_same<SRC, DST>::value && std::is_same<OP, NumericTryCast>::value) {
			return SameTypeCopy<SRC>(source, result, count, parameters);
		} else {
			return RunTryCastLoop<SRC, DST, VectorTryCastOperator<OP>>(source, result, count, parameters);
		}
	}

	//! As `TryCastLoop`, handing the operator the strict flag of the parameters.
	template <class SRC, class DST, class OP>
	static bool TryCastStrictLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		return RunTryCastLoop<SRC, DST, VectorTryCastStrictOperator<OP>>(source, result, count, parameters);
	}

	//! As `TryCastLoop`, for operators that report their own message.
	template <class SRC, class DST, class OP>
	static bool TryCastErrorLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		return RunTryCastLoop<SRC, DST, VectorTryCastErrorOperator<OP>>(source, result, count, parameters);
	}

	//! As `TryCastLoop`, for operators that allocate their result in the result vector.
	template <class SRC, class DST, class OP>
	static bool TryCastStringLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		return RunTryCastLoop<SRC, DST, VectorTryCastStringOperator<OP>>(source, result, count, parameters);
	}

	//! An operator that cannot fail and writes a variable-length value (text, blob, bit
	//! string) into the result vector's string heap.
	template <class SRC, class OP, class DST = string_t>
	static bool StringCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		ExecuteCastPaths<SRC, DST, GenericUnaryWrapper, VectorStringCastOperator<OP>>(
		    source, result, count, reinterpret_cast<void *>(&result), false);
		return true;
	}

	//! Into the width and scale of the DECIMAL result, by its storage type.
	template <class SRC>
	static bool ToDecimalCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		auto &result_type = result.GetType();
		auto width = DecimalType::GetWidth(result_type);
		auto scale = DecimalType::GetScale(result_type);
		switch (result_type.InternalType()) {
		case PhysicalType::INT16:
			return TemplatedDecimalCast<SRC, int16_t, TryCastToDecimal>(source, result, count, parameters, width,
			                                                            scale);
		case PhysicalType::INT32:
			return TemplatedDecimalCast<SRC, int32_t, TryCastToDecimal>(source, result, count, parameters, width,
			                                                            scale);
		case PhysicalType::INT64:
			return TemplatedDecimalCast<SRC, int64_t, TryCastToDecimal>(source, result, count, parameters, width,
			                                                            scale);
		case PhysicalType::INT128:
			return TemplatedDecimalCast<SRC, hugeint_t, TryCastToDecimal>(source, result, count, parameters, width,
			                                                              scale);
		default:
			throw InternalException("Unimplemented internal type for decimal");
		}
	}

	//! A decimal loop over OP (`TryCastToDecimal` or `TryCastFromDecimal`) with the width
	//! and scale of the DECIMAL side. The flat loop inlines the conversion; the constant and
	//! generic paths call it out of line.
	template <class SRC, class DST, class OP>
	static bool TemplatedDecimalCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters,
	                                 uint8_t width, uint8_t scale) {
		DecimalCastLoopData data(result, parameters, width, scale);
		bool adds_nulls = parameters.error_message != nullptr;
		ExecuteCastPaths<SRC, DST, GenericUnaryWrapper, VectorDecimalCastOperator<OP>, OutOfLineUnaryWrapper>(
		    source, result, count, reinterpret_cast<void *>(&data), adds_nulls);
		return data.loop_data.all_converted;
	}

	//! The three paths of every loop, by the source's vector form. FLAT_WRAPPER calls the
	//! operator in the flat loop, ROW_WRAPPER on the constant and generic paths.
	//! - Constant: the result becomes a constant; a NULL source gives a NULL constant without
	//!   calling the operator; otherwise the one value is converted (whatever `count` is), and
	//!   a failure leaves a NULL constant.
	//! - Flat: `UnaryExecutor::ExecuteFlat`, 64 rows of validity at a time. Without
	//!   `adds_nulls` the result shares the source's validity bitmap; with it the result gets
	//!   its own copy, so that failing rows never touch the source's bitmap.
	//! - Anything else (dictionary, sequence, FSST): row by row through the unified format
	//!   into a flat result, NULL rows marked in the result's own validity.
	//! Typed access checks the physical types (the result's first) and the flat forms, with
	//! InternalException on a mismatch.
	template <class SRC, class DST, class FLAT_WRAPPER, class OP, class ROW_WRAPPER = FLAT_WRAPPER>
	static void ExecuteCastPaths(Vector &source, Vector &result, idx_t count, void *dataptr, bool adds_nulls) {
		switch (source.GetVectorType()) {
		case VectorType::CONSTANT_VECTOR: {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			auto result_data = ConstantVector::GetData<DST>(result);
			auto source_data = ConstantVector::GetData<SRC>(source);
			if (ConstantVector::IsNull(source)) {
				ConstantVector::SetNull(result, true);
				return;
			}
			ConstantVector::SetNull(result, false);
			*result_data = ROW_WRAPPER::template Operation<OP, SRC, DST>(*source_data, ConstantVector::Validity(result),
			                                                             0, dataptr);
			return;
		}
		case VectorType::FLAT_VECTOR: {
			result.SetVectorType(VectorType::FLAT_VECTOR);
			auto result_data = FlatVector::GetData<DST>(result);
			auto source_data = FlatVector::GetData<SRC>(source);
			UnaryExecutor::ExecuteFlat<SRC, DST, FLAT_WRAPPER, OP>(source_data, result_data, count,
			                                                       FlatVector::Validity(source),
			                                                       FlatVector::Validity(result), dataptr, adds_nulls);
			return;
		}
		default: {
			UnifiedVectorFormat format;
			source.ToUnifiedFormat(count, format);
			result.SetVectorType(VectorType::FLAT_VECTOR);
			auto result_data = FlatVector::GetData<DST>(result);
			auto source_data = UnifiedVectorFormat::GetData<SRC>(format);
			UnaryExecutor::ExecuteLoop<SRC, DST, ROW_WRAPPER, OP>(
			    source_data, result_data, count, format.sel, format.validity, FlatVector::Validity(result), dataptr);
			return;
		}
		}
	}

private:
	template <class SRC, class DST, class WRAPPED_OP>
	static bool RunTryCastLoop(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		TryCastLoopData data(result, parameters);
		// Failed rows become NULL only where a slot collects the message; without one the
		// first failure throws, so the result may share the source's validity.
		bool adds_nulls = parameters.error_message != nullptr;
		ExecuteCastPaths<SRC, DST, GenericUnaryWrapper, WRAPPED_OP>(source, result, count,
		                                                            reinterpret_cast<void *>(&data), adds_nulls);
		return data.all_converted;
	}

	//! A numeric type into itself: nothing can fail, so a flat source is copied in block
	//! moves over its runs of valid rows (the whole vector when it has no NULLs); rows of a
	//! mixed validity word are copied one by one and NULL rows are not written. The result's
	//! validity is shared or copied as in every flat loop. Other forms take the common paths.
	template <class T>
	static bool SameTypeCopy(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
		if (source.GetVectorType() != VectorType::FLAT_VECTOR) {
			return RunTryCastLoop<T, T, VectorTryCastOperator<NumericTryCast>>(source, result, count, parameters);
		}
		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<T>(result);
		auto source_data = FlatVector::GetData<T>(source);
		auto &source_mask = FlatVector::Validity(source);
		auto &result_mask = FlatVector::Validity(result);
		// A cast of a vector into itself has nothing to move.
		const bool same_data = result_data == source_data;
		auto copy_rows = [&](idx_t start, idx_t end) {
			if (!same_data && end > start) {
				std::memcpy(result_data + start, source_data + start, (end - start) * sizeof(T));
			}
		};
		if (source_mask.AllValid()) {
			copy_rows(0, count);
			return true;
		}
		if (parameters.error_message) {
			result_mask.Copy(source_mask, count);
		} else if (&result_mask != &source_mask) {
			result_mask.Initialize(source_mask);
		}
		idx_t run_start = 0;
		idx_t base_idx = 0;
		auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			auto validity_entry = source_mask.GetValidityEntry(entry_idx);
			idx_t next = base_idx + ValidityMask::BITS_PER_VALUE;
			next = next < count ? next : count;
			if (ValidityMask::AllValid(validity_entry)) {
				// Extends the current run of valid rows.
				base_idx = next;
				continue;
			}
			copy_rows(run_start, base_idx);
			if (!ValidityMask::NoneValid(validity_entry) && !same_data) {
				for (idx_t row = base_idx; row < next; row++) {
					if (ValidityMask::RowIsValid(validity_entry, row - base_idx)) {
						result_data[row] = source_data[row];
					}
				}
			}
			base_idx = next;
			run_start = next;
		}
		copy_rows(run_start, count);
		return true;
	}
};

} // namespace vellum
