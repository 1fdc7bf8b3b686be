#pragma once

#include "vellum/catalog/standard_entry.hpp"

#include <cstdint>
#include <mutex>

namespace vellum {

struct CreateSequenceInfo;
class VellTransaction;

//! The live state of a sequence.
struct SequenceData {
	explicit SequenceData(CreateSequenceInfo &info);

	//! How many values were handed out over the sequence's whole life.
	uint64_t usage_count;
	//! The value the next NextValue returns.
	int64_t counter;
	//! The value the most recent NextValue returned.
	int64_t last_value;
	int64_t increment;
	int64_t start_value;
	int64_t min_value;
	int64_t max_value;
	bool cycle;
};

//! A sequence: a 64-bit counter with an increment, bounds and a cycle rule.
//! Any thread may use it; its mutex makes every call atomic. Each value
//! handed out is recorded with the calling transaction (under the mutex, so
//! the lock order is the sequence's mutex, then the transaction's lock) and
//! so reaches the write-ahead log.
class SequenceCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::SEQUENCE_ENTRY;
	static constexpr const char *Name = "sequence";

	SequenceCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateSequenceInfo &info);
	~SequenceCatalogEntry() override;

public:
	//! A new entry from GetInfo whose state is then replaced by this entry's.
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	//! START is the current counter, so the info recreates the sequence where it stands.
	unique_ptr<CreateInfo> GetInfo() const override;
	std::string ToSQL() const override;

	//! A snapshot of the state.
	SequenceData GetData() const;
	//! Hands out the next value. SequenceException when the bounds are
	//! exhausted and the sequence does not cycle.
	int64_t NextValue(VellTransaction &transaction);
	//! The value of the most recent NextValue; SequenceException before the first.
	int64_t CurrentValue();
	//! Applies a value read back from the write-ahead log when it is newer
	//! (a higher usage count) than the entry's. Takes no lock: replay runs alone.
	void ReplayValue(uint64_t usage_count, int64_t counter);

private:
	mutable std::mutex lock;
	SequenceData data;
};

} // namespace vellum
