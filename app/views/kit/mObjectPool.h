#pragma once
// A pool of engine objects kept alive between uses, so that short-lived
// effects (the merge particles) are recycled instead of made anew.
//
// Three sets: avail (ready to be handed out), backup (returned since the last
// swap) and inuse (handed out). The pool holds a reference to every object of
// the three sets, so an object stays alive while it is off the scene; an
// object is in at most one set. Handing out picks uniformly at random from
// avail (the process-wide random engine); when avail is empty the returned
// objects of backup become available; when both are empty a new object is
// made, so the pool grows when more objects are in use at once than it holds.
//
// Bad input is refused, logged and changes nothing: an object returned that
// is not in use here (from another pool, or returned twice), and anything
// returned to or asked of a cleared pool (the pool is finished by clear).

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"

class mObjectPool {
 public:
  using Object = engine::Node::Ptr;
  using Args = std::vector<std::any>;
  // Makes one object; the extra arguments of preload / createObj are passed on.
  using CreateFn = std::function<Object(mObjectPool& pool, const Args& args)>;
  // Makes a returned object ready for reuse.
  using ResetFn = std::function<void(engine::Node& object)>;

  mObjectPool(CreateFn fncreate, ResetFn fnreset);
  static std::shared_ptr<mObjectPool> create(CreateFn fncreate, ResetFn fnreset);
  ~mObjectPool();
  mObjectPool(const mObjectPool&) = delete;
  mObjectPool& operator=(const mObjectPool&) = delete;

  // Makes n objects and puts them into avail.
  void preload(int n, const Args& args = {});
  // An object from the pool (see above); nullptr only from a cleared pool or
  // when the create function gives nothing (both logged).
  Object createObj(const Args& args = {});
  // Gives an object back: the reset function runs on it, it leaves inuse and
  // joins backup. False (and nothing changes) for no object, an object not in
  // use here, or a cleared pool.
  bool removeObj(engine::Node* object);
  // The same as removeObj without the count line.
  bool recycle(engine::Node* object);
  // Runs the reset function on the object.
  void reset(engine::Node* object);
  // Releases every object of the three sets; the pool keeps nothing and is
  // finished: later returns are left alone and hand-outs refused.
  void clear();

  std::size_t availCount() const { return avail_.size(); }
  std::size_t backupCount() const { return backup_.size(); }
  std::size_t inuseCount() const { return inuse_.size(); }
  bool isCleared() const { return cleared_; }
  bool isInUse(const engine::Node* object) const;

 private:
  bool takeBack(engine::Node* object, bool logCounts);
  Object make(const Args& args);

  CreateFn fncreate_;
  ResetFn fnreset_;
  std::vector<Object> avail_;
  std::vector<Object> backup_;
  std::vector<Object> inuse_;
  bool cleared_ = false;
};
