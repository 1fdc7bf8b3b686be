// The step shared by every two-constant comparison that holds: all rows are selected.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

idx_t BinaryExecutor::SelectConstant(const SelectionVector *sel, idx_t count, SelectionVector *true_sel) {
	if (true_sel) {
		comparison_select::AppendRun(sel->GetData(), 0, count, true_sel->GetData(), 0);
	}
	return count;
}

} // namespace vellum
