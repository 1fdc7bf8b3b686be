#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"

// Heavy templates: include this header only in the .cpp files that instantiate kernels.

namespace vellum {

//! Runs per-row operations over three vectors.
//!
//! The Execute family writes one result row per input row and propagates NULLs: a row with a
//! NULL in any input is NULL and the operation is not called for it. Three constant inputs are
//! computed once into a constant result; every other mix of layouts is read through unified
//! formats into a flat result.
//!
//! The Select family runs an operator struct's static Operation over three vectors of one
//! element type and splits rows into true and false selections: row i is true when all three
//! values are non-NULL and the operator holds for them. The loop is specialised for inputs
//! without NULLs and for the outputs wanted, and stores into the outputs without branching, so
//! that the per-row work is the operator and two stores. Stateless.
struct TernaryExecutor {
	//! fun(a, b, c) for every row whose three values are valid.
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE, class FUNC>
	static void Execute(Vector &a, Vector &b, Vector &c, Vector &result, idx_t count, FUNC fun) {
		if (a.GetVectorType() == VectorType::CONSTANT_VECTOR && b.GetVectorType() == VectorType::CONSTANT_VECTOR &&
		    c.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			if (ConstantVector::IsNull(a) || ConstantVector::IsNull(b) || ConstantVector::IsNull(c)) {
				ConstantVector::SetNull(result, true);
				return;
			}
			auto a_data = ConstantVector::GetData<A_TYPE>(a);
			auto b_data = ConstantVector::GetData<B_TYPE>(b);
			auto c_data = ConstantVector::GetData<C_TYPE>(c);
			auto result_data = ConstantVector::GetData<RESULT_TYPE>(result);
			ConstantVector::SetNull(result, false);
			result_data[0] = fun(a_data[0], b_data[0], c_data[0]);
			return;
		}
		ExecuteGeneric<A_TYPE, B_TYPE, C_TYPE, RESULT_TYPE, FUNC>(a, b, c, result, count, fun);
	}

	//! The unified-format path; the result is flat.
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE, class FUNC>
	static void ExecuteGeneric(Vector &a, Vector &b, Vector &c, Vector &result, idx_t count, FUNC fun) {
		UnifiedVectorFormat a_format;
		UnifiedVectorFormat b_format;
		UnifiedVectorFormat c_format;
		a.ToUnifiedFormat(count, a_format);
		b.ToUnifiedFormat(count, b_format);
		c.ToUnifiedFormat(count, c_format);
		auto a_data = UnifiedVectorFormat::GetData<A_TYPE>(a_format);
		auto b_data = UnifiedVectorFormat::GetData<B_TYPE>(b_format);
		auto c_data = UnifiedVectorFormat::GetData<C_TYPE>(c_format);
		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<RESULT_TYPE>(result);
		auto &result_validity = FlatVector::Validity(result);
		if (a_format.validity.AllValid() && b_format.validity.AllValid() && c_format.validity.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				result_data[i] = fun(a_data[a_format.sel->GetIndex(i)], b_data[b_format.sel->GetIndex(i)],
				                     c_data[c_format.sel->GetIndex(i)]);
			}
			return;
		}
		for (idx_t i = 0; i < count; i++) {
			auto a_index = a_format.sel->GetIndex(i);
			auto b_index = b_format.sel->GetIndex(i);
			auto c_index = c_format.sel->GetIndex(i);
			if (a_format.validity.RowIsValid(a_index) && b_format.validity.RowIsValid(b_index) &&
			    c_format.validity.RowIsValid(c_index)) {
				result_data[i] = fun(a_data[a_index], b_data[b_index], c_data[c_index]);
			} else {
				result_validity.SetInvalid(i);
			}
		}
	}

	//! For every i below count, the row index at entry i of sel (i without sel) goes to true_sel
	//! or false_sel (either may be absent, not both) in increasing i; returns the true count.
	//! Either output may be the incoming selection itself.
	template <class A_TYPE, class B_TYPE, class C_TYPE, class OP>
	static idx_t Select(Vector &a, Vector &b, Vector &c, const SelectionVector *sel, idx_t count,
	                    SelectionVector *true_sel, SelectionVector *false_sel) {
		if (!sel) {
			sel = FlatVector::IncrementalSelectionVector();
		}
		UnifiedVectorFormat a_format;
		UnifiedVectorFormat b_format;
		UnifiedVectorFormat c_format;
		a.ToUnifiedFormat(count, a_format);
		b.ToUnifiedFormat(count, b_format);
		c.ToUnifiedFormat(count, c_format);
		if (a_format.validity.AllValid() && b_format.validity.AllValid() && c_format.validity.AllValid()) {
			return SelectOutputSwitch<A_TYPE, B_TYPE, C_TYPE, OP, true>(a_format, b_format, c_format, *sel, count,
			                                                            true_sel, false_sel);
		}
		return SelectOutputSwitch<A_TYPE, B_TYPE, C_TYPE, OP, false>(a_format, b_format, c_format, *sel, count,
		                                                             true_sel, false_sel);
	}

private:
	template <class A_TYPE, class B_TYPE, class C_TYPE, class OP, bool NO_NULL>
	static idx_t SelectOutputSwitch(UnifiedVectorFormat &a, UnifiedVectorFormat &b, UnifiedVectorFormat &c,
	                                const SelectionVector &sel, idx_t count, SelectionVector *true_sel,
	                                SelectionVector *false_sel) {
		if (true_sel && false_sel) {
			return SelectLoop<A_TYPE, B_TYPE, C_TYPE, OP, NO_NULL, true, true>(a, b, c, sel, count, true_sel,
			                                                                   false_sel);
		}
		if (true_sel) {
			return SelectLoop<A_TYPE, B_TYPE, C_TYPE, OP, NO_NULL, true, false>(a, b, c, sel, count, true_sel,
			                                                                    false_sel);
		}
		return SelectLoop<A_TYPE, B_TYPE, C_TYPE, OP, NO_NULL, false, true>(a, b, c, sel, count, true_sel, false_sel);
	}

	template <class A_TYPE, class B_TYPE, class C_TYPE, class OP, bool NO_NULL, bool HAS_TRUE_SEL, bool HAS_FALSE_SEL>
	static idx_t SelectLoop(UnifiedVectorFormat &a, UnifiedVectorFormat &b, UnifiedVectorFormat &c,
	                        const SelectionVector &sel, idx_t count, SelectionVector *true_sel,
	                        SelectionVector *false_sel) {
		auto a_data = UnifiedVectorFormat::GetData<A_TYPE>(a);
		auto b_data = UnifiedVectorFormat::GetData<B_TYPE>(b);
		auto c_data = UnifiedVectorFormat::GetData<C_TYPE>(c);
		idx_t true_count = 0;
		idx_t false_count = 0;
		for (idx_t i = 0; i < count; i++) {
			auto result_index = sel.GetIndex(i);
			auto a_index = a.sel->GetIndex(i);
			auto b_index = b.sel->GetIndex(i);
			auto c_index = c.sel->GetIndex(i);
			bool comparison_result = (NO_NULL || (a.validity.RowIsValid(a_index) && b.validity.RowIsValid(b_index) &&
			                                      c.validity.RowIsValid(c_index))) &&
			                         OP::Operation(a_data[a_index], b_data[b_index], c_data[c_index]);
			// unconditional stores: a position is only ever written after its row was read
			if (HAS_TRUE_SEL) {
				true_sel->SetIndex(true_count, result_index);
				true_count += comparison_result;
			}
			if (HAS_FALSE_SEL) {
				false_sel->SetIndex(false_count, result_index);
				false_count += !comparison_result;
			}
		}
		return HAS_TRUE_SEL ? true_count : count - false_count;
	}
};

} // namespace vellum
