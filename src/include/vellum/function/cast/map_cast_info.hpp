#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/cast/cast_function_set.hpp"

#include <unordered_map>

namespace vellum {

//! Keys registered casts by the type id alone, so that all registered types of one id
//! share a bucket and are told apart by full type equality.
struct LogicalTypeHashFunction {
	hash_t operator()(const LogicalType &type) const { return type.Hash(); }
};
struct LogicalTypeEquality {
	bool operator()(const LogicalType &left, const LogicalType &right) const { return left == right; }
};

template <class T>
using type_id_map_t = std::unordered_map<LogicalTypeId, T>;
template <class T>
using type_map_t = std::unordered_map<LogicalType, T, LogicalTypeHashFunction, LogicalTypeEquality>;

//! The casts registered in a `CastFunctionSet`, by source id, source type, target id and
//! target type. Owned by the bind-function entry that serves it (`MapCastFunction`).
struct MapCastInfo : public BindCastInfo {
	~MapCastInfo() override;

	type_id_map_t<type_map_t<type_id_map_t<type_map_t<MapCastNode>>>> casts;

	//! The registered cast for the pair, matching the source by its id or else ANY, then
	//! the type itself or else its generic form, and the target likewise; none when nothing
	//! matches.
	optional_ptr<MapCastNode> GetEntry(const LogicalType &source, const LogicalType &target);
	//! Inserts the node unless an entry for exactly this pair exists; true when inserted.
	bool AddEntry(const LogicalType &source, const LogicalType &target, MapCastNode node);
};

//! The bind function of the registered casts: the registered cast for the pair, or none
//! so that older bind functions are tried.
BoundCastInfo MapCastFunction(BindCastInput &input, const LogicalType &source, const LogicalType &target);

} // namespace vellum
