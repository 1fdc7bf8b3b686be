#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

namespace {

//! The routine of a value that lives in the row, for the physical type; null for the others.
template <template <class> class ROUTINE, class FUNCTION>
FUNCTION ValueRoutine(PhysicalType type) {
	switch (type) {
	case PhysicalType::BOOL:
		return ROUTINE<bool>::FUNCTION_POINTER;
	case PhysicalType::UINT8:
		return ROUTINE<uint8_t>::FUNCTION_POINTER;
	case PhysicalType::INT8:
		return ROUTINE<int8_t>::FUNCTION_POINTER;
	case PhysicalType::UINT16:
		return ROUTINE<uint16_t>::FUNCTION_POINTER;
	case PhysicalType::INT16:
		return ROUTINE<int16_t>::FUNCTION_POINTER;
	case PhysicalType::UINT32:
		return ROUTINE<uint32_t>::FUNCTION_POINTER;
	case PhysicalType::INT32:
		return ROUTINE<int32_t>::FUNCTION_POINTER;
	case PhysicalType::UINT64:
		return ROUTINE<uint64_t>::FUNCTION_POINTER;
	case PhysicalType::INT64:
		return ROUTINE<int64_t>::FUNCTION_POINTER;
	case PhysicalType::FLOAT:
		return ROUTINE<float>::FUNCTION_POINTER;
	case PhysicalType::DOUBLE:
		return ROUTINE<double>::FUNCTION_POINTER;
	case PhysicalType::INTERVAL:
		return ROUTINE<interval_t>::FUNCTION_POINTER;
	case PhysicalType::VARCHAR:
		return ROUTINE<string_t>::FUNCTION_POINTER;
	case PhysicalType::UINT128:
		return ROUTINE<uhugeint_t>::FUNCTION_POINTER;
	case PhysicalType::INT128:
		return ROUTINE<hugeint_t>::FUNCTION_POINTER;
	default:
		return nullptr;
	}
}

template <class T>
struct TemplatedScatter {
	static constexpr tuple_data_scatter_function_t FUNCTION_POINTER = &TupleDataTemplatedScatter<T>;
};
template <class T>
struct TemplatedWithinCollectionScatter {
	static constexpr tuple_data_scatter_function_t FUNCTION_POINTER = &TupleDataTemplatedWithinCollectionScatter<T>;
};
template <class T>
struct TemplatedGather {
	static constexpr tuple_data_gather_function_t FUNCTION_POINTER = &TupleDataTemplatedGather<T>;
};
template <class T>
struct TemplatedWithinCollectionGather {
	static constexpr tuple_data_gather_function_t FUNCTION_POINTER = &TupleDataTemplatedWithinCollectionGather<T>;
};

[[noreturn]] void ThrowUnsupportedScatterType() {
	throw InternalException("Unsupported type for TupleDataCollection::GetScatterFunction");
}

[[noreturn]] void ThrowUnsupportedGatherType() {
	throw InternalException("Unsupported type for TupleDataCollection::GetGatherFunction");
}

} // namespace

TupleDataScatterFunction TupleDataCollection::GetScatterFunction(const LogicalType &type, bool within_collection) {
	TupleDataScatterFunction result;
	const auto physical_type = type.InternalType();
	result.function = within_collection
	                      ? ValueRoutine<TemplatedWithinCollectionScatter, tuple_data_scatter_function_t>(physical_type)
	                      : ValueRoutine<TemplatedScatter, tuple_data_scatter_function_t>(physical_type);
	if (result.function) {
		return result;
	}
	switch (physical_type) {
	case PhysicalType::LIST:
		result.function =
		    within_collection ? TupleDataCollectionWithinCollectionScatter<ListVector> : TupleDataListScatter;
		result.child_functions.push_back(GetScatterFunction(ListType::GetChildType(type), true));
		break;
	case PhysicalType::ARRAY:
		result.function =
		    within_collection ? TupleDataCollectionWithinCollectionScatter<ArrayVector> : TupleDataArrayScatter;
		result.child_functions.push_back(GetScatterFunction(ArrayType::GetChildType(type), true));
		break;
	case PhysicalType::STRUCT:
		result.function = within_collection ? TupleDataStructWithinCollectionScatter : TupleDataStructScatter;
		for (auto &field : StructType::GetChildTypes(type)) {
			result.child_functions.push_back(GetScatterFunction(field.second, within_collection));
		}
		break;
	default:
		ThrowUnsupportedScatterType();
	}
	return result;
}

TupleDataGatherFunction TupleDataGetGatherFunctionInternal(const LogicalType &type, bool within_collection) {
	TupleDataGatherFunction result;
	const auto physical_type = type.InternalType();
	result.function = within_collection
	                      ? ValueRoutine<TemplatedWithinCollectionGather, tuple_data_gather_function_t>(physical_type)
	                      : ValueRoutine<TemplatedGather, tuple_data_gather_function_t>(physical_type);
	if (result.function) {
		return result;
	}
	switch (physical_type) {
	case PhysicalType::LIST:
		result.function = within_collection ? TupleDataCollectionWithinCollectionGather : TupleDataListGather;
		result.child_functions.push_back(TupleDataGetGatherFunctionInternal(ListType::GetChildType(type), true));
		break;
	case PhysicalType::STRUCT:
		result.function = within_collection ? TupleDataStructWithinCollectionGather : TupleDataStructGather;
		for (auto &field : StructType::GetChildTypes(type)) {
			result.child_functions.push_back(TupleDataGetGatherFunctionInternal(field.second, within_collection));
		}
		break;
	default:
		// ARRAY types are gathered as lists and cast back (GetGatherFunction)
		ThrowUnsupportedGatherType();
	}
	return result;
}

TupleDataGatherFunction TupleDataCollection::GetGatherFunction(const LogicalType &type) {
	const auto physical_type = type.InternalType();
	const auto nested = physical_type == PhysicalType::LIST || physical_type == PhysicalType::STRUCT ||
	                    physical_type == PhysicalType::ARRAY;
	if (!nested || !TypeVisitor::Contains(type, LogicalTypeId::ARRAY)) {
		return TupleDataGetGatherFunctionInternal(type, false);
	}
	// Values containing arrays are gathered in their list form and cast to the column's type.
	const auto converted = ArrayType::ConvertToList(type);
	TupleDataGatherFunction result;
	switch (converted.InternalType()) {
	case PhysicalType::LIST:
		result.function = TupleDataCastToArrayListGather;
		result.child_functions.push_back(TupleDataGetGatherFunctionInternal(ListType::GetChildType(converted), true));
		break;
	case PhysicalType::STRUCT:
		result.function = TupleDataCastToArrayStructGather;
		for (auto &field : StructType::GetChildTypes(converted)) {
			result.child_functions.push_back(TupleDataGetGatherFunctionInternal(field.second, false));
		}
		break;
	default:
		ThrowUnsupportedGatherType();
	}
	return result;
}

} // namespace vellum
