#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class Vector;
struct SelectionVector;

// The fills that scatter one branch of a CASE or COALESCE into the common result: position i
// of the dense branch vector lands in the result row named by entry i of sel. The result is
// made flat and keeps the rows other branches filled before. ExpressionExecutor::FillSwitch
// picks the loop by the result's physical type.

//! Copies value and NULL flag of each position for one fixed-width element type T. A
//! constant branch is written without a unified view; its rows keep the validity they had.
template <class T>
void TemplatedFillLoop(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count);

//! Marks the result rows NULL whose branch position is NULL; values and valid rows are not
//! touched. Used for STRUCT results, whose fields are filled one by one afterwards.
void ValidityFillLoop(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count);

} // namespace vellum
