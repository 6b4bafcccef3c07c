// Given to the web build as --pre-js: the page's URL parameters become the game's command-line flags
// (?autoplay=online&seed=7 -> --autoplay=online --seed=7), so the demo player and the tests' servers are
// chosen as on the native command line. A link is anybody's to make: only these flags are taken, and the
// servers only on this machine, so that no link sends a player's login elsewhere.
(function () {
  var taken = ["autoplay", "autoplay-rematch", "seed", "clock-rate"];
  var host = "(127\\.\\d+\\.\\d+\\.\\d+|localhost|\\[::1\\])";
  // As the flags take them: --backend URL, --hub [tls://]HOST:PORT.
  var onThisMachine = {
    backend: new RegExp("^https?://" + host + "(:\\d+)?(/|$)"),
    hub: new RegExp("^(tls://)?" + host + ":\\d+$"),
  };
  var flags = [];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    if (taken.indexOf(name) >= 0 || (onThisMachine.hasOwnProperty(name) && onThisMachine[name].test(value)))
      flags.push(value === "" ? "--" + name : "--" + name + "=" + value);
  });
  Module["arguments"] = (Module["arguments"] || []).concat(flags);
})();
