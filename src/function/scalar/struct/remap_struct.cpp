#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/remap_struct_bind_data.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

// Execution of remap_struct: result members become references to input members or to the
// constant defaults; of lists and maps only the list entries are copied. No value is converted
// here: the cast in front of the input already gave every mapped member its target type.

unique_ptr<FunctionData> RemapStructBind(ClientContext &context, ScalarFunction &bound_function,
                                         vector<unique_ptr<Expression>> &arguments);

namespace {

void RemapNested(Vector &input, Vector &default_vector, Vector &result, idx_t count,
                 const vector<RemapColumnInfo> &remaps);

void RemapChildVectors(Vector &result, const vector<std::reference_wrapper<Vector>> &sources,
                       const vector<std::reference_wrapper<Vector>> &targets, const vector<RemapColumnInfo> &remaps,
                       Vector &default_vector, bool parent_has_nulls, idx_t count) {
	for (idx_t i = 0; i < remaps.size(); i++) {
		auto &remap = remaps[i];
		auto &target = targets[i].get();
		if (remap.index.IsValid() && !remap.child_remaps.empty()) {
			auto &source = sources[remap.index.GetIndex()].get();
			if (remap.default_index.IsValid()) {
				auto &defaults = StructVector::GetEntries(default_vector);
				RemapNested(source, *defaults[remap.default_index.GetIndex()], target, count, remap.child_remaps);
			} else {
				RemapNested(source, default_vector, target, count, remap.child_remaps);
			}
			continue;
		}
		if (!remap.default_index.IsValid()) {
			target.Reference(sources[remap.index.GetIndex()].get());
			continue;
		}
		auto &default_member = *StructVector::GetEntries(default_vector)[remap.default_index.GetIndex()];
		if (default_member.GetVectorType() != VectorType::CONSTANT_VECTOR) {
			throw InternalException("Default value in remap struct must be a constant");
		}
		target.Reference(default_member);
		if (result.GetType().id() == LogicalTypeId::STRUCT && parent_has_nulls &&
		    !ConstantVector::IsNull(default_member)) {
			// the member must be NULL exactly where its struct row is
			target.Flatten(count);
			FlatVector::SetValidity(target, FlatVector::Validity(result));
		}
	}
}

//! Marks the result rows whose input row is NULL; true when some row was.
bool CopyNullRows(Vector &input, Vector &result, idx_t count, UnifiedVectorFormat &format) {
	input.ToUnifiedFormat(count, format);
	bool has_nulls = false;
	if (!format.validity.AllValid()) {
		auto &validity = FlatVector::Validity(result);
		for (idx_t i = 0; i < count; i++) {
			if (!format.validity.RowIsValid(format.sel->GetIndex(i))) {
				validity.SetInvalid(i);
				has_nulls = true;
			}
		}
	}
	return has_nulls;
}

void RemapList(Vector &input, Vector &default_vector, Vector &result, idx_t count,
               const vector<RemapColumnInfo> &remaps, bool is_map) {
	auto list_size = ListVector::GetListSize(input);
	ListVector::Reserve(result, list_size);
	ListVector::SetListSize(result, list_size);
	vector<std::reference_wrapper<Vector>> sources;
	vector<std::reference_wrapper<Vector>> targets;
	if (is_map) {
		sources = {MapVector::GetKeys(input), MapVector::GetValues(input)};
		targets = {MapVector::GetKeys(result), MapVector::GetValues(result)};
	} else {
		sources = {ListVector::GetEntry(input)};
		targets = {ListVector::GetEntry(result)};
	}
	bool parent_has_nulls = false;
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(input)) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result, true);
			return;
		}
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::GetData<list_entry_t>(result)[0] = ConstantVector::GetData<list_entry_t>(input)[0];
	} else {
		UnifiedVectorFormat format;
		parent_has_nulls = CopyNullRows(input, result, count, format);
		auto input_entries = UnifiedVectorFormat::GetData<list_entry_t>(format);
		auto result_entries = FlatVector::GetData<list_entry_t>(result);
		for (idx_t i = 0; i < count; i++) {
			result_entries[i] = input_entries[format.sel->GetIndex(i)];
		}
	}
	RemapChildVectors(result, sources, targets, remaps, default_vector, parent_has_nulls, list_size);
}

void RemapStruct(Vector &input, Vector &default_vector, Vector &result, idx_t count,
                 const vector<RemapColumnInfo> &remaps) {
	auto &input_members = StructVector::GetEntries(input);
	auto &result_members = StructVector::GetEntries(result);
	if (result_members.size() != remaps.size()) {
		throw InternalException("Remap info unaligned in remap struct");
	}
	bool parent_has_nulls = false;
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(input)) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result, true);
			return;
		}
	} else {
		UnifiedVectorFormat format;
		parent_has_nulls = CopyNullRows(input, result, count, format);
	}
	vector<std::reference_wrapper<Vector>> sources;
	for (auto &member : input_members) {
		sources.emplace_back(*member);
	}
	vector<std::reference_wrapper<Vector>> targets;
	for (auto &member : result_members) {
		targets.emplace_back(*member);
	}
	RemapChildVectors(result, sources, targets, remaps, default_vector, parent_has_nulls, count);
}

void RemapNested(Vector &input, Vector &default_vector, Vector &result, idx_t count,
                 const vector<RemapColumnInfo> &remaps) {
	switch (input.GetType().id()) {
	case LogicalTypeId::LIST:
		RemapList(input, default_vector, result, count, remaps, false);
		break;
	case LogicalTypeId::MAP:
		RemapList(input, default_vector, result, count, remaps, true);
		break;
	case LogicalTypeId::STRUCT:
		RemapStruct(input, default_vector, result, count, remaps);
		break;
	default:
		throw InvalidInputException("Can't RemapNested for type '%s'", input.GetType().ToString());
	}
}

void RemapStructFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expression = state.expr.Cast<BoundFunctionExpression>();
	auto &bind_data = expression.bind_data->Cast<RemapStructBindData>();
	RemapNested(args.columns[0], args.columns[3], result, args.RowCount(), bind_data.remaps);
	if (args.AllConstant()) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

} // namespace

ScalarFunction RemapStructFun::GetFunction() {
	ScalarFunction function("remap_struct",
	                        {LogicalType(LogicalTypeId::ANY), LogicalType(LogicalTypeId::ANY),
	                         LogicalType(LogicalTypeId::ANY), LogicalType(LogicalTypeId::ANY)},
	                        LogicalType(LogicalTypeId::ANY), RemapStructFunction, RemapStructBind);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
