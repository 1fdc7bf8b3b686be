#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <mutex>
#include <unordered_set>

namespace vellum {

class ClientContext;
class TemporaryMemoryManager;

//! The memory reservation of one spilling operator (a hash join or a grouped aggregation):
//! how much it would like (remaining size), how little it can do with (minimum reservation),
//! and what the manager grants (reservation). Every setter takes the manager's lock; the
//! state unregisters itself when destroyed.
class TemporaryMemoryState {
public:
	TemporaryMemoryState(TemporaryMemoryManager &manager, idx_t minimum_reservation);
	~TemporaryMemoryState();
	TemporaryMemoryState(const TemporaryMemoryState &) = delete;
	TemporaryMemoryState &operator=(const TemporaryMemoryState &) = delete;

	void SetRemainingSize(idx_t new_remaining_size);
	idx_t GetRemainingSize() const;
	void SetMinimumReservation(idx_t new_minimum_reservation);
	idx_t GetMinimumReservation() const;
	//! Bytes per row that spilling costs; a hint for the policy.
	void SetMaterializationPenalty(idx_t new_penalty);
	//! Recomputes the reservation: never below min(minimum reservation, remaining size).
	void UpdateReservation(ClientContext &context);
	void SetRemainingSizeAndUpdateReservation(ClientContext &context, idx_t new_remaining_size);
	idx_t GetReservation() const;
	//! Remaining size and reservation both 0: the operator holds no more data.
	void SetZero();

private:
	friend class TemporaryMemoryManager;
	TemporaryMemoryManager &manager;
	idx_t remaining_size;
	idx_t minimum_reservation;
	idx_t materialization_penalty;
	idx_t reservation;
};

//! The memory reservations of spilling operators, owned by the buffer pool. Grants each
//! registered state what it asks for as long as the reservations of all states stay within
//! half the query's memory, and at least the state's minimum when memory is short.
class TemporaryMemoryManager {
public:
	TemporaryMemoryManager() = default;
	TemporaryMemoryManager(const TemporaryMemoryManager &) = delete;
	TemporaryMemoryManager &operator=(const TemporaryMemoryManager &) = delete;

	static TemporaryMemoryManager &Get(ClientContext &context);
	//! A new state registered with this manager.
	unique_ptr<TemporaryMemoryState> Register(ClientContext &context);

private:
	friend class TemporaryMemoryState;
	void UpdateState(ClientContext &context, TemporaryMemoryState &state);
	void Unregister(TemporaryMemoryState &state);
	void SetReservation(TemporaryMemoryState &state, idx_t new_reservation);

private:
	mutable std::mutex lock;
	std::unordered_set<TemporaryMemoryState *> active_states;
	idx_t reservation = 0;
};

} // namespace vellum
