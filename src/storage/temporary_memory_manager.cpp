#include "vellum/storage/temporary_memory_manager.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>

namespace vellum {

TemporaryMemoryState::TemporaryMemoryState(TemporaryMemoryManager &manager_p, idx_t minimum_reservation_p)
    : manager(manager_p), remaining_size(0), minimum_reservation(minimum_reservation_p), materialization_penalty(0),
      reservation(0) {}

TemporaryMemoryState::~TemporaryMemoryState() {
	manager.Unregister(*this);
}

void TemporaryMemoryState::SetRemainingSize(idx_t new_remaining_size) {
	std::lock_guard<std::mutex> guard(manager.lock);
	remaining_size = new_remaining_size;
}

idx_t TemporaryMemoryState::GetRemainingSize() const {
	std::lock_guard<std::mutex> guard(manager.lock);
	return remaining_size;
}

void TemporaryMemoryState::SetMinimumReservation(idx_t new_minimum_reservation) {
	std::lock_guard<std::mutex> guard(manager.lock);
	minimum_reservation = new_minimum_reservation;
}

idx_t TemporaryMemoryState::GetMinimumReservation() const {
	std::lock_guard<std::mutex> guard(manager.lock);
	return minimum_reservation;
}

void TemporaryMemoryState::SetMaterializationPenalty(idx_t new_penalty) {
	std::lock_guard<std::mutex> guard(manager.lock);
	materialization_penalty = new_penalty;
}

void TemporaryMemoryState::UpdateReservation(ClientContext &context) {
	std::lock_guard<std::mutex> guard(manager.lock);
	manager.UpdateState(context, *this);
}

void TemporaryMemoryState::SetRemainingSizeAndUpdateReservation(ClientContext &context, idx_t new_remaining_size) {
	std::lock_guard<std::mutex> guard(manager.lock);
	remaining_size = new_remaining_size;
	manager.UpdateState(context, *this);
}

idx_t TemporaryMemoryState::GetReservation() const {
	std::lock_guard<std::mutex> guard(manager.lock);
	return reservation;
}

void TemporaryMemoryState::SetZero() {
	std::lock_guard<std::mutex> guard(manager.lock);
	remaining_size = 0;
	manager.SetReservation(*this, 0);
}

TemporaryMemoryManager &TemporaryMemoryManager::Get(ClientContext &context) {
	return BufferManager::GetBufferManager(context).GetTemporaryMemoryManager();
}

unique_ptr<TemporaryMemoryState> TemporaryMemoryManager::Register(ClientContext &) {
	auto state = make_uniq<TemporaryMemoryState>(*this, 0);
	std::lock_guard<std::mutex> guard(lock);
	active_states.insert(state.get());
	return state;
}

void TemporaryMemoryManager::Unregister(TemporaryMemoryState &state) {
	std::lock_guard<std::mutex> guard(lock);
	SetReservation(state, 0);
	active_states.erase(&state);
}

void TemporaryMemoryManager::SetReservation(TemporaryMemoryState &state, idx_t new_reservation) {
	reservation -= state.reservation;
	state.reservation = new_reservation;
	reservation += new_reservation;
}

void TemporaryMemoryManager::UpdateState(ClientContext &context, TemporaryMemoryState &state) {
	// Keep half of the query's memory for what is not reserved: scans and vectors, and the
	// growth an operator makes before it next compares its size with its reservation (a hash
	// table doubles its pointer table at once).
	auto &buffer_manager = BufferManager::GetBufferManager(context);
	const auto limit = buffer_manager.GetQueryMaxMemory() / 2;
	const auto others = reservation - state.reservation;
	const auto free = limit > others ? limit - others : 0;
	const auto lower_bound = std::min(state.minimum_reservation, state.remaining_size);
	// forcing operators out of core for testing: grant no more than the minimum
	const auto granted = ClientConfig::GetConfig(context).force_external
	                         ? lower_bound
	                         : std::max(lower_bound, std::min(state.remaining_size, free));
	SetReservation(state, granted);
}

} // namespace vellum
