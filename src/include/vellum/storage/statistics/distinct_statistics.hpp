#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! The distinct-count estimate of a table column. Only the type test exists so far: the
//! estimate needs the HyperLogLog sketch, which does not exist yet, so no column statistics
//! carry one and every operation that would need the sketch raises NotImplementedException.
class DistinctStatistics {
public:
	//! Every type except those stored as BOOL, LIST, STRUCT, ARRAY or BIT.
	static bool TypeIsSupported(const LogicalType &type);

	void Merge(const DistinctStatistics &other);
	unique_ptr<DistinctStatistics> Copy() const;
	idx_t GetCount() const;
	void Serialize(Serializer &serializer) const;
	static unique_ptr<DistinctStatistics> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
