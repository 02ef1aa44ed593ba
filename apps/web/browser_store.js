// The browser half of the saved keys (BrowserStore.cpp is the other): before the game starts, every record of
// the IndexedDB database "cadence" is read into Module.savedKeys; the game's commits are written back, one
// transaction a commit. A record that is not a saved key (damaged, or written by something else) is moved to
// the object store "setAside" as "<key>.broken-<n>" and reported; the game then starts without that key.
var savedKeysDb = {
  name: 'cadence',
  keys: 'keys',
  aside: 'setAside',
  db: null,
  unsaved: new Map(),  // records of a failed transaction, written again with the next one
  lastError: '',
  problems: [],
};

function savedKeyRecordIsValid(r) {
  if (!r || typeof r !== 'object' || typeof r.value !== 'number') return false;
  if (r.type === 'int') return Number.isInteger(r.value) && r.value >= -2147483648 && r.value <= 2147483647;
  return r.type === 'float';
}

function savedKeysOpen(version) {
  return new Promise(function(resolve, reject) {
    var req = version ? indexedDB.open(savedKeysDb.name, version) : indexedDB.open(savedKeysDb.name);
    req.onupgradeneeded = function() {
      var db = req.result;
      if (!db.objectStoreNames.contains(savedKeysDb.keys)) db.createObjectStore(savedKeysDb.keys);
      if (!db.objectStoreNames.contains(savedKeysDb.aside)) db.createObjectStore(savedKeysDb.aside);
    };
    req.onsuccess = function() { resolve(req.result); };
    req.onerror = function() { reject(req.error); };
    req.onblocked = function() { reject(new Error('the database is held open by another tab of an older version')); };
  });
}

function savedKeysLoad() {
  return savedKeysOpen(0).then(function(db) {
    var names = db.objectStoreNames;
    if (names.contains(savedKeysDb.keys) && names.contains(savedKeysDb.aside)) return db;
    // Someone else's database of this name: its stores are left as they are, ours are added beside them.
    var foreign = Array.prototype.slice.call(names);
    if (foreign.length)
      savedKeysDb.problems.push('the browser\'s database "cadence" held no saved keys (object stores: ' +
                                foreign.join(', ') + '); they are left as they are and the game starts fresh');
    var next = db.version + 1;
    db.close();
    return savedKeysOpen(next);
  }).then(function(db) {
    savedKeysDb.db = db;
    return new Promise(function(resolve, reject) {
      var tx = db.transaction([savedKeysDb.keys, savedKeysDb.aside], 'readwrite');
      var keys = tx.objectStore(savedKeysDb.keys), aside = tx.objectStore(savedKeysDb.aside);
      var good = [], bad = [], asideNames = new Set();
      aside.getAllKeys().onsuccess = function(e) { e.target.result.forEach(function(k) { asideNames.add(String(k)); }); };
      keys.openCursor().onsuccess = function(e) {
        var c = e.target.result;
        if (!c) {
          bad.forEach(function(b) {
            var n = 1;
            while (asideNames.has(b.key + '.broken-' + n)) ++n;
            var name = b.key + '.broken-' + n;
            asideNames.add(name);
            aside.put(b.value, name);
            keys.delete(b.rawKey);
            savedKeysDb.problems.push('saved key "' + b.key + '" was not a saved key (' + JSON.stringify(b.value) +
                                      '): kept aside as "' + name + '"; the game starts without it');
          });
          return;
        }
        if (typeof c.key === 'string' && savedKeyRecordIsValid(c.value)) good.push([c.key, c.value.type, c.value.value]);
        else bad.push({key: String(c.key), rawKey: c.key, value: c.value});
        c.continue();
      };
      tx.oncomplete = function() { resolve(good); };
      tx.onerror = function() { reject(tx.error); };
    });
  });
}

// Writes [[key, type, value], ...] in one transaction; returns the error of the previous write, if any.
function savedKeysWrite(records) {
  var error = savedKeysDb.lastError;
  savedKeysDb.lastError = '';
  var db = savedKeysDb.db;
  if (!db) return 'the browser\'s storage is not open';
  records.forEach(function(r) { savedKeysDb.unsaved.set(r[0], {type: r[1], value: r[2]}); });
  var batch = savedKeysDb.unsaved;
  savedKeysDb.unsaved = new Map();
  try {
    var tx = db.transaction(savedKeysDb.keys, 'readwrite');
    var store = tx.objectStore(savedKeysDb.keys);
    batch.forEach(function(v, k) { store.put(v, k); });
    var failed = function() {
      // Nothing of this batch was kept: write it again with the next one, unless newer values came meanwhile.
      batch.forEach(function(v, k) { if (!savedKeysDb.unsaved.has(k)) savedKeysDb.unsaved.set(k, v); });
      savedKeysDb.lastError = 'a write to the browser\'s storage failed (' + (tx.error ? tx.error.message : 'aborted') + ')';
    };
    tx.onerror = failed;
    tx.onabort = failed;
    if (tx.commit) tx.commit();
  } catch (e) {
    batch.forEach(function(v, k) { if (!savedKeysDb.unsaved.has(k)) savedKeysDb.unsaved.set(k, v); });
    return 'a write to the browser\'s storage failed (' + e.message + ')';
  }
  return error;
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof indexedDB === 'undefined') {
    Module.savedKeys = null;
    savedKeysDb.problems.push('this browser offers no storage (IndexedDB): progress is kept until the page closes');
    return;
  }
  addRunDependency('savedKeys');
  savedKeysLoad().then(function(records) {
    Module.savedKeys = records;
  }, function(e) {
    Module.savedKeys = null;
    savedKeysDb.problems.push('the browser\'s storage cannot be opened (' + (e && e.message ? e.message : e) +
                              '): progress is kept until the page closes');
  }).then(function() { removeRunDependency('savedKeys'); });
});
