# filled in with the pass tests
