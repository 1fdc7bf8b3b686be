#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class DataChunk;
class LogicalType;
class SelectionVector;
class TupleDataLayout;
class Vector;
struct MatchFunction;
struct TupleDataVectorFormat;

//! The one signature of every match kernel: compares column column_index of the probe rows
//! selected by the first count entries of selection (probe value left, stored value right)
//! with the same column of the rows at row_locations (indexed by probe row, not by position),
//! compacts selection in place to the rows that satisfy the comparison and returns their
//! number. Kernels that collect failures append them to no_match_selection at no_match_count
//! and advance it; the others touch neither (no_match_selection may then be null).
using match_function_t = idx_t (*)(Vector &probe_vector, const TupleDataVectorFormat &probe_format,
                                   SelectionVector &selection, const idx_t count, const TupleDataLayout &layout,
                                   Vector &row_locations, const idx_t column_index,
                                   const vector<MatchFunction> &child_functions, SelectionVector *no_match_selection,
                                   idx_t &no_match_count);

//! One chosen match kernel with the kernels of its children (only STRUCT equality has any, one
//! per field in field order). Records are moved into their lists, never shared.
struct MatchFunction {
	match_function_t function = nullptr;
	vector<MatchFunction> child_functions;
};

//! Narrows a selection of probe rows (the columns of a chunk in unified form) to those that
//! satisfy a fixed list of comparisons against rows stored in a TupleDataLayout, one row
//! address per probe row. The kernel of each compared column is chosen once, by physical type
//! and comparison, in Initialize; Match then costs one indirect call per column and chunk.
//!
//! Owned by the hash table that created it, which also owns the layout: the layout must
//! outlive the matcher and stay unchanged. Initialize runs once, before any Match; Match
//! writes nothing into the matcher, so one matcher serves every thread that probes or inserts
//! into the same table at once, without a lock.
class RowMatcher {
public:
	using Predicates = vector<ExpressionType>;

	//! Chooses one kernel per comparison: comparison i applies to columns[i] of the probe chunk,
	//! of the formats and of the layout; an empty column list means columns 0 to n-1. With
	//! no_match_selection set the kernels collect the failing rows. Throws InternalException for
	//! a column list shorter than the comparisons, a column beyond the layout, or a physical
	//! type or comparison without a kernel; what was chosen before a failure stays.
	void Initialize(const bool no_match_selection, const TupleDataLayout &layout, const Predicates &predicates,
	                vector<idx_t> columns = vector<idx_t>());

	//! Runs the kernels column after column, each on the rows the previous one kept, and
	//! returns how many rows satisfy every comparison; they are the first entries of selection,
	//! in the order they entered. Requires: selection owns a writable buffer of count entries;
	//! for a matcher that collects failures, no_match_selection has a buffer of its own with
	//! room for count more entries beyond no_match_count (which is never reset here). A matcher
	//! without kernels returns count and touches nothing.
	idx_t Match(DataChunk &probe, const vector<TupleDataVectorFormat> &probe_formats, SelectionVector &selection,
	            idx_t count, Vector &row_locations, SelectionVector *no_match_selection, idx_t &no_match_count) const;

	//! The kernel for values of type under comparison, in the collecting or the plain variant.
	static MatchFunction GetMatchFunction(const bool no_match_selection, const LogicalType &type,
	                                      const ExpressionType predicate);

private:
	template <bool NO_MATCH_SEL>
	static MatchFunction GetMatchFunction(const LogicalType &type, const ExpressionType predicate);
	template <bool NO_MATCH_SEL, class T>
	static MatchFunction GetMatchFunction(const ExpressionType predicate);
	template <bool NO_MATCH_SEL>
	static MatchFunction GetStructMatchFunction(const LogicalType &type, const ExpressionType predicate);
	template <bool NO_MATCH_SEL>
	static MatchFunction GetListMatchFunction(const ExpressionType predicate);

private:
	optional_ptr<const TupleDataLayout> layout;
	vector<idx_t> columns;
	vector<MatchFunction> match_functions;
};

} // namespace vellum
